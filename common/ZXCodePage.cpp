#include "common/ZXCodePage.h"

#include <array>

namespace zx {
namespace {

// Code points U+0080 … U+009F have no place in the code page; 0x80 … 0x9F hold these.
constexpr std::array<char32_t, 32> Windows1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

char ToWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < Windows1252High.size(); ++i)
        if (Windows1252High[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int length = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 1, c = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 2, c = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 3, c = lead & 0x07;
    else
        return std::nullopt;
    if (pos + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    for (int k = 0; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (next & 0x3F);
    }
    pos += static_cast<std::size_t>(length);
    return c;
}

char32_t FromWindows1252(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    const char32_t c = Windows1252High[byte - 0x80];
    return c != 0 ? c : U'\uFFFD';
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromUtf8OrWindows1252(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();)
        if (!NextCodePoint(text, pos)) {
            std::string utf8;
            for (const char byte : text) AppendUtf8(utf8, FromWindows1252(static_cast<unsigned char>(byte)));
            return utf8;
        }
    return std::string(text);
}

} // namespace zx
