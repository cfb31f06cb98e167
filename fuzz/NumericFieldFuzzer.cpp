// The numeric fields' value logic with any text, limits, zero rule and format: CheckText
// agrees with the parser and the limits, reading never leaves the range, and a written value
// reads back from the text it shows.
#include "common/ZXFormat.h"
#include "common/ZXNumericField.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <limits>
#include <optional>

using loopsmith::fuzz::TFuzzInput;

namespace {

long double FiniteExtended(TFuzzInput& input) {
    const long double value = input.Extended();
    return std::isfinite(value) ? value : 0.0L;
}

template <typename T>
T Limit(TFuzzInput& input) {
    if constexpr (std::is_integral_v<T>)
        return input.Int32();
    else
        return FiniteExtended(input);
}

template <typename T>
std::optional<T> Parse(std::string_view text) {
    if constexpr (std::is_integral_v<T>)
        return zx::ParseInteger(text);
    else
        return zx::ParseReal(text);
}

template <typename T>
bool InRange(const zx::TNumericField<T>& field, T value) {
    return !field.RangeActive() || (field.MinValue <= value && value <= field.MaxValue);
}

template <typename T>
void CheckField(TFuzzInput& input) {
    zx::TNumericField<T> field;
    field.MinValue = Limit<T>(input);
    field.MaxValue = Limit<T>(input);
    field.IsZeroAllowed = input.Bool();
    field.NoBlanks = input.Bool();
    if (input.Bool()) field.Format = input.ShortText(12);
    const T written = Limit<T>(input);
    const std::string text = input.Rest();
    const std::string detail = "text \"" + text + "\" format \"" + field.Format + "\"";

    // CheckText reads every field's text as a real number.
    const int code = field.CheckText(text);
    const std::optional<long double> real = zx::ParseReal(text);
    FUZZ_CHECK((code == zx::ValueNotANumber) == !real.has_value(), detail);
    if (real) {
        const bool above = field.RangeActive() && *real > static_cast<long double>(field.MaxValue);
        const bool below = field.RangeActive() && *real < static_cast<long double>(field.MinValue);
        FUZZ_CHECK(code != zx::ValueValid || (!above && !below && (field.IsZeroAllowed || *real != 0.0L)), detail);
        FUZZ_CHECK(code != zx::ValueAboveMax || above, detail);
        FUZZ_CHECK(code != zx::ValueBelowMin || below, detail);
        FUZZ_CHECK(code != zx::ValueZeroNotAllowed || (!field.IsZeroAllowed && *real == 0.0L), detail);
        FUZZ_CHECK(code >= zx::ValueValid && code <= zx::ValueZeroNotAllowed, detail);
    }

    // Reading takes the parsed text only when it lies in the range, else keeps what was valid.
    const T before = field.LastValidValue;
    const T read = field.ReadValue(text);
    const std::optional<T> parsed = Parse<T>(text);
    if (parsed && InRange(field, *parsed))
        FUZZ_CHECK(read == *parsed, detail);
    else
        FUZZ_CHECK(read == before, detail);
    FUZZ_CHECK(read == field.LastValidValue, detail);

    // A failed check changes nothing.
    const T kept = field.LastValidValue;
    if (field.Validate(text) != zx::ValueValid) FUZZ_CHECK(field.LastValidValue == kept, detail);

    // Writing stores the value. With the default format its text reads back as the value:
    // exactly for integers, to ten significant digits for reals.
    const std::string shown = field.WriteValue(written);
    const std::string shownDetail = detail + " shown \"" + shown + "\"";
    FUZZ_CHECK(field.LastValidValue == written, shownDetail);
    if (field.NoBlanks) FUZZ_CHECK(shown.empty() || (shown.front() != ' ' && shown.back() != ' '), shownDetail);
    if (field.Format == zx::TNumericField<T>::DefaultFormat()) {
        const std::optional<T> back = Parse<T>(shown);
        FUZZ_CHECK(back.has_value(), shownDetail);
        if constexpr (std::is_integral_v<T>)
            FUZZ_CHECK(*back == written, shownDetail);
        else
            FUZZ_CHECK(std::fabs(*back - written) <=
                           std::fabs(written) * 5e-10L + 4 * std::numeric_limits<long double>::denorm_min(),
                       shownDetail);
    }

    for (char32_t c : {U'0', U'9', U'+', U'-', U'\b'}) FUZZ_CHECK(zx::TNumericField<T>::IsValidChar(c), detail);
    for (char32_t c : {U' ', U'x', U'\0', U'\u00E9'}) FUZZ_CHECK(!zx::TNumericField<T>::IsValidChar(c), detail);
    if constexpr (std::is_integral_v<T>)
        for (char32_t c : {U'.', U',', U'E'}) FUZZ_CHECK(!zx::TNumericField<T>::IsValidChar(c), detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    if (input.Bool())
        CheckField<long double>(input);
    else
        CheckField<std::int32_t>(input);
    return 0;
}
