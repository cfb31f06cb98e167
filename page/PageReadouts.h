// The readouts of the two signal pages, which the page computes from its lists and its view
// state: the cursors of "Signale original" (their times, the signals there and the time
// between them) and the markers of "Signale normiert" (their positions, the differences, the
// slope and the ratio). Each is a value with the text it shows: "%8.3g", a time with the
// digits that one sample step of its record needs there (TimeFieldFormat.h).
#pragma once

#include "page/PageViewState.h"
#include "signals/ZXList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loopsmith {

// The cursor readout of "Signale original" or the marker readout of "Signale normiert".
enum class TPageReadout : std::uint8_t { Cursors, Markers };

struct TReadout {
    // None for a quotient without meaning (markers at one time, marker 1 at 0): the text is
    // then "–", not the stand-in 99999.99 that read as a real 1E5.
    std::optional<long double> Value = 0.0L;
    std::string Text = "0.00";
    friend bool operator==(const TReadout&, const TReadout&) = default;
};

// What a readout's text reads back as: its number, or its last accepted value where the text
// is none; a number read becomes the accepted one.
long double ReadBack(TReadout& readout);
// A text typed into a readout and the check it gets when the focus leaves: zx::ValueValid, or
// the code of the warning, and the readout shows its last accepted value again.
int TypeReadout(TReadout& readout, std::string_view text);

struct TCursorReadout {
    TReadout Time1, In1, Out1, Time2, In2, Out2, Dt;
    friend bool operator==(const TCursorReadout&, const TCursorReadout&) = default;
};

// The fields of the cursor readout, which the user may type into as well: a time typed into t1
// or t2 moves its cursor once confirmed, and "Norm." takes what a field shows.
enum class TCursorField : std::uint8_t { Time1, In1, Out1, Time2, In2, Out2, Dt };
const TReadout& CursorField(const TCursorReadout& readout, TCursorField field);
TReadout& CursorField(TCursorReadout& readout, TCursorField field);

struct TMarkerReadout {
    TReadout Time1, Value1, Time2, Value2, Dt, Dy, Slope, Ratio;
    friend bool operator==(const TMarkerReadout&, const TMarkerReadout&) = default;
};

// The cursors read within the record's time axis, which ends at timeEnd: the time at the
// right edge of the original view's whole time axis. Where that edge lies depends on how its
// last drawing scaled the axis (the labels that fit its width), so the drawing tells it.
TCursorReadout ReadCursors(const zx::TSingleList& time, const zx::TSingleList& in, const zx::TSingleList& out,
                           const TPageViewState& views, long double timeEnd);

// The markers as they stand; their times with the digits of the normalised record's step.
TMarkerReadout ReadMarkers(const zx::TSingleList& normalisedTime, const TPageViewState& views);

} // namespace loopsmith
