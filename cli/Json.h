// A small JSON writer: objects whose members keep the order in which they are added, and
// the texts of the window's numeric fields as JSON numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loopsmith::cli {

// text in double quotes with the escapes JSON requires, always valid UTF-8: a byte that
// begins no well-formed UTF-8 sequence (a Latin-1 file name) is taken as its Latin-1
// character, the control characters among them escaped.
std::string JsonString(std::string_view text);

// A field's displayed text (e.g. "1.234E-05") as a JSON number; a text that is no number
// (e.g. "***"), or a number beyond the range of a double, becomes null.
std::string JsonNumber(std::string_view displayed);

// A computed figure as the shortest JSON number that reads back as the same double; null
// when there is none or it is not finite (an unbounded margin).
std::string JsonFigure(std::optional<double> value);

// A value that came from the record's single-precision samples (a time, a level) as the
// shortest number that reads back as the same sample, "30.036" rather than the double
// 30.035999298095703; other values as JsonFigure writes them.
std::string JsonSample(std::optional<double> value);

class TJsonObject {
public:
    // value is JSON text already.
    TJsonObject& AddRaw(std::string_view key, std::string value);
    TJsonObject& Add(std::string_view key, std::string_view text);
    TJsonObject& Add(std::string_view key, const char* text) { return Add(key, std::string_view(text)); }
    TJsonObject& Add(std::string_view key, std::int64_t number);
    TJsonObject& Add(std::string_view key, bool value);
    TJsonObject& Add(std::string_view key, const TJsonObject& object);
    TJsonObject& Add(std::string_view key, const std::vector<TJsonObject>& objects);
    TJsonObject& Add(std::string_view key, const std::vector<std::string>& texts);

    // On one line, as a line of JSON Lines.
    std::string Text() const;

private:
    std::vector<std::pair<std::string, std::string>> FMembers;
};

} // namespace loopsmith::cli
