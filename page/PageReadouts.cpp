/*
 * Computes what the cursor and marker readouts show, each a number paired with its text.
 * ReadCursors samples the signal lists at the two cursor times; ReadMarkers derives differences,
 * slope and ratio from the marker positions. No numeric field outlives a call: ReadBack and
 * TypeReadout rebuild one from the readout's value, let it judge the text and store the outcome in
 * the readout.
 */
#include "page/PageReadouts.h"

#include "common/ZXFormat.h"
#include "common/ZXNumericField.h"
#include "page/TimeFieldFormat.h"
#include "signals/ZXSignalReading.h"
#include "signals/ZXSignalSet.h"

#include <algorithm>
#include <utility>

namespace loopsmith {
namespace {

constexpr std::string_view ReadoutFormat = "%8.3g";

// A readout field's value logic: its format, no range, blanks trimmed.
zx::TRealField ReadoutField() {
    zx::TRealField field;
    field.Format = std::string(ReadoutFormat);
    return field;
}

// Value keeps full precision while the text is rounded: 1.23456 stays in Value and shows as 1.23.
TReadout Shown(long double value) {
    zx::TRealField field = ReadoutField();
    return {value, field.WriteValue(value)};
}

// Where the sample step near this time calls for another format, the text is written again, and
// trimmed here because FormatValue bypasses the field. Value stays exact either way.
TReadout ShownTime(long double time, const zx::TSingleList& times) {
    TReadout readout = Shown(time);
    const std::string format = TimeFieldFormat(ReadoutFormat, time, SampleStepAt(times, time));
    if (format != ReadoutFormat) readout.Text = zx::TrimBlanks(zx::FormatValue(format, time));
    return readout;
}

TReadout ShownQuotient(std::optional<long double> quotient) {
    if (quotient) return Shown(*quotient);
    return {std::nullopt, "–"};
}

// A readout's field with its last accepted value.
zx::TRealField FieldOf(const TReadout& readout) {
    zx::TRealField field = ReadoutField();
    field.LastValidValue = readout.Value.value_or(0.0L);
    return field;
}

} // namespace

// The text decides, so this can change Value: 1.23456 shown as 1.23 becomes 1.23.
long double ReadBack(TReadout& readout) {
    zx::TRealField field = FieldOf(readout);
    readout.Value = field.ReadValue(readout.Text);
    return *readout.Value;
}

// A rejected text leaves Value alone and is replaced by that value's text, or by that of 0 where
// there was none.
int TypeReadout(TReadout& readout, std::string_view text) {
    readout.Text = std::string(text);
    zx::TRealField field = FieldOf(readout);
    const int code = field.Validate(text);
    if (code == zx::ValueValid)
        readout.Value = field.LastValidValue;
    else
        readout.Text = field.WriteValue(field.LastValidValue);
    return code;
}

TReadout& CursorField(TCursorReadout& readout, TCursorField field) {
    return const_cast<TReadout&>(CursorField(std::as_const(readout), field));
}

const TReadout& CursorField(const TCursorReadout& readout, TCursorField field) {
    // Indexed by the enumerator's number, so the order must stay that of TCursorField.
    static constexpr TReadout TCursorReadout::*Fields[] = {
        &TCursorReadout::Time1, &TCursorReadout::In1,  &TCursorReadout::Out1, &TCursorReadout::Time2,
        &TCursorReadout::In2,   &TCursorReadout::Out2, &TCursorReadout::Dt};
    return readout.*Fields[static_cast<std::size_t>(field)];
}

TCursorReadout ReadCursors(const zx::TSingleList& time, const zx::TSingleList& in, const zx::TSingleList& out,
                           const TPageViewState& views, long double timeEnd) {
    // With timeEnd 10, a cursor at -2 reads at 0 and one at 12 reads at 10. The views keep their
    // own times.
    auto clamp = [timeEnd](long double t) { return std::min(std::max(t, 0.0L), timeEnd); };
    const long double time1 = clamp(views.Cursor1Time), time2 = clamp(views.Cursor2Time);
    const zx::TSignalReading at1 = zx::ReadSignalsAt(time, in, out, time1);
    const zx::TSignalReading at2 = zx::ReadSignalsAt(time, in, out, time2);
    return {ShownTime(time1, time), Shown(at1.In),  Shown(at1.Out),      ShownTime(time2, time),
            Shown(at2.In),          Shown(at2.Out), Shown(time2 - time1)};
}

TMarkerReadout ReadMarkers(const zx::TSingleList& normalisedTime, const TPageViewState& views) {
    TMarkerReadout readout;
    readout.Time1 = ShownTime(views.Marker1Time, normalisedTime);
    readout.Value1 = Shown(views.Marker1Value);
    readout.Time2 = ShownTime(views.Marker2Time, normalisedTime);
    readout.Value2 = Shown(views.Marker2Value);
    // The cast makes the subtraction run in long double. Forming the slope then replaces both
    // differences by their read-back: 2.004 and 3.001 become 2 and 3, giving 0.667.
    readout.Dt = Shown(static_cast<long double>(views.Marker2Time) - views.Marker1Time);
    readout.Dy = Shown(static_cast<long double>(views.Marker2Value) - views.Marker1Value);
    // The slope from the shown, rounded differences; the ratio from the exact positions.
    readout.Slope = ShownQuotient(zx::QuotientOrNone(ReadBack(readout.Dy), ReadBack(readout.Dt)));
    readout.Ratio = ShownQuotient(zx::QuotientOrNone(views.Marker2Value, views.Marker1Value));
    return readout;
}

} // namespace loopsmith
