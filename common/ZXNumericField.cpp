#include "common/ZXNumericField.h"

#include "common/ZXConfig.h"
#include "common/ZXFormat.h"
#include "common/ZXString.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <type_traits>

namespace zx {
namespace {

template <typename T>
constexpr bool IsInteger = std::is_integral_v<T>;

// One line feed between the range box's lines: a box shows LF CR or CR LF as two breaks
// before some lines and one before others.
constexpr std::string_view LineBreak = "\n";

std::optional<long double> ParseAs(std::string_view text, long double) {
    return ParseReal(text);
}
std::optional<std::int32_t> ParseAs(std::string_view text, std::int32_t) {
    return ParseInteger(text);
}

bool IsDefaultFormat(std::string_view format) {
    constexpr std::string_view word = "DEFAULT";
    return std::equal(format.begin(), format.end(), word.begin(), word.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

struct TRangeTexts {
    std::string Heading, From, To, NoLimits, ZeroRule;
};

TRangeTexts RangeTexts() {
    return {LoadTextOr(1011, "Zulässiger Wertebereich"), LoadTextOr(1316, "von: "), LoadTextOr(1317, "bis: "),
            LoadTextOr(1551, "keine Einschränkungen"), LoadTextOr(1552, "(Wert 0 nicht erlaubt)")};
}

bool IsEmptyEntry(const std::optional<std::string>& text) {
    return text && text->empty();
}

} // namespace

template <typename T>
std::string TNumericField<T>::DefaultFormat() {
    return IsInteger<T> ? "%3d" : "%16.10g";
}

template <typename T>
bool TNumericField<T>::RangeActive() const {
    return MinValue != 0 || MaxValue != 0;
}

template <typename T>
int TNumericField<T>::CheckText(std::string_view text) const {
    const auto value = ParseReal(text);
    if (!value) return ValueNotANumber;
    int code = ValueValid;
    if (RangeActive()) {
        if (*value > static_cast<long double>(MaxValue)) code = ValueAboveMax;
        if (*value < static_cast<long double>(MinValue)) code = ValueBelowMin;
    }
    if (code == ValueValid && !IsZeroAllowed && *value == 0.0L) code = ValueZeroNotAllowed;
    return code;
}

template <typename T>
T TNumericField<T>::ReadValue(std::string_view text) {
    const auto value = ParseAs(text, T{});
    if (value && (!RangeActive() || (MinValue <= *value && *value <= MaxValue))) LastValidValue = *value;
    return LastValidValue;
}

template <typename T>
std::string TNumericField<T>::WriteValue(T value) {
    LastValidValue = value;
    const auto extended = static_cast<long double>(value);
    std::string text =
        !IsInteger<T> && IsDefaultFormat(Format) ? FormatFloatDefault(extended) : FormatValue(Format, extended);
    return NoBlanks ? TrimBlanks(text) : text;
}

template <typename T>
int TNumericField<T>::Validate(std::string_view text) {
    const int code = CheckText(text);
    if (code == ValueValid) ReadValue(text);
    return code;
}

template <typename T>
bool TNumericField<T>::IsValidChar(char32_t c) {
    if (c == BackspaceChar || c == U'+' || c == U'-' || (c >= U'0' && c <= U'9')) return true;
    return !IsInteger<T> && (c == U'.' || c == U',' || c == U'E' || c == U'e');
}

template <typename T>
std::string TNumericField<T>::EnteredText(std::string_view text) {
    std::string entered(text);
    if constexpr (!IsInteger<T>) std::replace(entered.begin(), entered.end(), ',', '.');
    return entered;
}

template <typename T>
std::string TNumericField<T>::LimitText(T limit) {
    if constexpr (IsInteger<T>)
        return std::to_string(limit);
    else
        return FormatFloatDefault(limit);
}

template <typename T>
TMessageBoxRequest TNumericField<T>::RangeBox(void* owner) const {
    const TRangeTexts texts = RangeTexts();
    TMessageBoxRequest box;
    box.Text = texts.Heading + ":";
    box.Text += LineBreak;
    if (RangeActive()) {
        box.Text += texts.From + LimitText(MinValue);
        box.Text += LineBreak;
        box.Text += texts.To + LimitText(MaxValue);
    } else {
        box.Text += texts.NoLimits;
    }
    if (!IsZeroAllowed) {
        box.Text += LineBreak;
        box.Text += texts.ZeroRule;
    }
    box.Caption = texts.Heading;
    box.Icon = TMsgIcon::Warning;
    // Without the catalogue the box belongs to no window and blocks the whole program.
    box.TaskModal = !ZXStringLib();
    box.Owner = box.TaskModal ? nullptr : owner;
    return box;
}

template class TNumericField<std::int32_t>;
template class TNumericField<long double>;

void ShowValueError(int code, std::string_view range) {
    static constexpr std::array<std::string_view, 4> BuiltInTexts = {
        "Falsches Zahlenformat", "Zahlenwert zu groß", "Zahlenwert zu klein", "Zahlenwert 0 nicht erlaubt"};
    constexpr int FirstTextId = 1553;
    constexpr int CaptionId = 1002;
    if (code < ValueNotANumber || code > ValueZeroNotAllowed) return;
    const int textId = FirstTextId + code - 1;
    const std::string addition = code != ValueNotANumber && !range.empty() ? "\n\n" + std::string(range) : "";
    // An empty entry gets the built-in text; a missing one the catalogue's own fallback box.
    if (ZXStringLib() && !IsEmptyEntry(FindText(textId)) && !IsEmptyEntry(FindText(CaptionId))) {
        const std::optional<std::string> text = FindText(textId), caption = FindText(CaptionId);
        if (addition.empty() || !text || !caption) {
            MessageBoxByIds(textId, CaptionId, TMsgIcon::Warning);
            return;
        }
        TMessageBoxRequest box;
        box.Text = *text + addition;
        box.Caption = *caption;
        box.Icon = TMsgIcon::Warning;
        ShowMessage(box);
        return;
    }
    TMessageBoxRequest box;
    box.Text = std::string(BuiltInTexts[static_cast<std::size_t>(code - 1)]) + addition;
    box.Caption = "Fehler";
    box.Icon = TMsgIcon::Warning;
    box.TaskModal = !ZXStringLib();
    ShowMessage(box);
}

} // namespace zx
