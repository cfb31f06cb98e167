#include "cli/Json.h"

#include "common/ZXFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace loopsmith::cli {
namespace {

// The grammar of a JSON number: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view text) {
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - start;
    };
    if (i < text.size() && text[i] == '-') ++i;
    if (i < text.size() && text[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (digits() == 0) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

// The length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing beyond U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

void AppendControlEscape(std::string& json, unsigned char c) {
    static constexpr char hex[] = "0123456789abcdef";
    json += "\\u00";
    json += hex[c >> 4];
    json += hex[c & 0xF];
}

} // namespace

std::string JsonSample(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return "null";
    const auto sample = static_cast<float>(*value);
    if (static_cast<double>(sample) != *value) return JsonFigure(value);
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, sample).ptr;
    return std::string(buffer, end);
}

std::string JsonFigure(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) return "null";
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *value).ptr;
    return std::string(buffer, end);
}

namespace {

// Printable ASCII other than the quote and the backslash: copied as it stands.
bool IsPlainJsonByte(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string json;
    json.reserve(text.size() + 2);
    json += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Most of every text is plain: it goes over in runs, not byte by byte.
        std::size_t plain = i;
        while (plain < text.size() && IsPlainJsonByte(static_cast<unsigned char>(text[plain]))) ++plain;
        if (plain != i) {
            json.append(text.substr(i, plain - i));
            i = plain;
            if (i == text.size()) break;
        }
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            // Names and cells from files of other systems may be Latin-1: a byte that begins no
            // UTF-8 sequence is taken as its Latin-1 character, so every line stays valid UTF-8.
            if (const std::size_t length = Utf8SequenceLength(text, i); length != 0) {
                json.append(text.substr(i, length));
                i += length - 1;
            } else if (byte < 0xA0) {
                AppendControlEscape(json, byte);
            } else {
                json += static_cast<char>(0xC0 | (byte >> 6));
                json += static_cast<char>(0x80 | (byte & 0x3F));
            }
            continue;
        }
        switch (c) {
            case '"': json += "\\\""; break;
            case '\\': json += "\\\\"; break;
            case '\n': json += "\\n"; break;
            case '\r': json += "\\r"; break;
            case '\t': json += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7F)
                    AppendControlEscape(json, byte);
                else
                    json += c;
        }
    }
    json += '"';
    return json;
}

std::string JsonNumber(std::string_view displayed) {
    std::string text = zx::TrimBlanks(displayed);
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    // A field holds long doubles: "1E999" is a number to it, but every JSON reader takes it
    // for infinity.
    const std::optional<long double> value = zx::ParseReal(text);
    if (value && !(std::fabs(*value) <= static_cast<long double>(std::numeric_limits<double>::max()))) return "null";
    if (IsJsonNumber(text)) return text;
    // The family's formats may leave out the digit before or after the point.
    if (value) {
        std::string fixed = text;
        if (const auto point = fixed.find('.'); point != std::string::npos) {
            if (point + 1 == fixed.size() || !std::isdigit(static_cast<unsigned char>(fixed[point + 1])))
                fixed.insert(point + 1, "0");
            if (point == 0 || !std::isdigit(static_cast<unsigned char>(fixed[point - 1]))) fixed.insert(point, "0");
        }
        if (IsJsonNumber(fixed)) return fixed;
    }
    return "null";
}

TJsonObject& TJsonObject::AddRaw(std::string_view key, std::string value) {
    FMembers.emplace_back(JsonString(key), std::move(value));
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view key, std::string_view text) {
    return AddRaw(key, JsonString(text));
}

TJsonObject& TJsonObject::Add(std::string_view key, std::int64_t number) {
    return AddRaw(key, std::to_string(number));
}

TJsonObject& TJsonObject::Add(std::string_view key, bool value) {
    return AddRaw(key, value ? "true" : "false");
}

TJsonObject& TJsonObject::Add(std::string_view key, const TJsonObject& object) {
    return AddRaw(key, object.Text());
}

TJsonObject& TJsonObject::Add(std::string_view key, const std::vector<TJsonObject>& objects) {
    std::string array = "[";
    for (const TJsonObject& object : objects) {
        if (array.size() > 1) array += ',';
        array += object.Text();
    }
    return AddRaw(key, array + "]");
}

TJsonObject& TJsonObject::Add(std::string_view key, const std::vector<std::string>& texts) {
    std::string array = "[";
    for (const std::string& text : texts) {
        if (array.size() > 1) array += ',';
        array += JsonString(text);
    }
    return AddRaw(key, array + "]");
}

std::string TJsonObject::Text() const {
    // A record's line runs to kilobytes: its room is made once.
    std::size_t size = 2;
    for (const auto& [key, value] : FMembers) size += key.size() + value.size() + 2;
    std::string text;
    text.reserve(size);
    text += '{';
    for (const auto& [key, value] : FMembers) {
        if (text.size() > 1) text += ',';
        text += key;
        text += ':';
        text += value;
    }
    text += '}';
    return text;
}

} // namespace loopsmith::cli
