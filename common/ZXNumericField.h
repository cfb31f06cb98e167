// The value logic of the family's numeric edit fields, without any widget: range and zero
// rule, text checks, the key filter, reading and writing Value through the field's text, and
// the texts of the validation and range boxes. The widgets in zxcomps ask it for every decision.
#pragma once

#include "common/ZXServices.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zx {

// Results of CheckText.
inline constexpr int ValueValid = 0;
inline constexpr int ValueNotANumber = 1;
inline constexpr int ValueAboveMax = 2;
inline constexpr int ValueBelowMin = 3;
inline constexpr int ValueZeroNotAllowed = 4;

// The backspace character that the key filter lets through.
inline constexpr char32_t BackspaceChar = U'\b';

// T is std::int32_t for integer fields and long double for real fields.
template <typename T>
class TNumericField {
public:
    T MinValue = 0;
    T MaxValue = 0;
    bool IsZeroAllowed = true;
    std::string Format = DefaultFormat();
    bool NoBlanks = true;
    // The last value that passed the range check.
    T LastValidValue = 0;

    static std::string DefaultFormat();

    // The limits apply only when at least one of them is not 0.
    bool RangeActive() const;

    // 0 valid, 1 not a number, 2 above MaxValue, 3 below MinValue, 4 zero not allowed.
    // Both kinds parse the text as a real number here.
    int CheckText(std::string_view text) const;

    // Reading Value: the parsed text when it parses and lies in the range (it becomes
    // LastValidValue), otherwise LastValidValue. The zero rule is not applied.
    T ReadValue(std::string_view text);

    // Writing Value: stores value as LastValidValue and gives the text that shows it.
    std::string WriteValue(T value);

    // The check when the focus leaves: on success LastValidValue takes the value read from
    // the text; on failure nothing changes and the caller restores LastValidValue.
    int Validate(std::string_view text);

    // The typed characters the field accepts. A real field takes the decimal comma of a
    // German keyboard as well; EnteredText turns it into the point that all number text uses.
    static bool IsValidChar(char32_t c);

    // What the field keeps of a text the user typed or pasted: in a real field every ","
    // becomes ".", an integer field keeps the text as it is (and so refuses a comma there).
    static std::string EnteredText(std::string_view text);

    // The range box of ShowRange; owner is the field's parent window, used only when the
    // text catalogue is loaded.
    TMessageBoxRequest RangeBox(void* owner) const;

private:
    static std::string LimitText(T limit);
};

using TIntegerField = TNumericField<std::int32_t>;
using TRealField = TNumericField<long double>;

// The warning box for a code of CheckText; codes other than 1 to 4 show nothing. A value
// refused by a limit or by the zero rule (codes 2 to 4) gets range, the text of the field's
// range box, after a blank line, so that the user learns what the field accepts.
void ShowValueError(int code, std::string_view range = {});

} // namespace zx
