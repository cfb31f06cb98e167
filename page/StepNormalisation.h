// A found step as the page normalises to it: the window from the step to the window's end,
// the operating point before the step, and the mirrors that let every analysis see a rising
// response; the user's own values replace what was found.
#pragma once

#include "analysis/StepFinder.h"

#include <optional>
#include <span>

namespace loopsmith {

// The normalisation parameters given by hand; the others keep the whole record's.
struct TNormalisationValues {
    std::optional<long double> tStart, tEnd, InOffset, OutOffset;
    bool Any() const { return tStart || tEnd || InOffset || OutOffset; }
};

// A found operating point whose field read-back ("%8.3g") would move it by more than this
// share of its step is kept at full precision (and shown rounded as ever).
inline constexpr long double ExactShare = 0.001L;

struct TStepNormalisation {
    long double tStart = 0.0L, tEnd = 0.0L, InOffset = 0.0L, OutOffset = 0.0L;
    // The steps of the input and the output, against which the read-back is judged.
    long double InputHeight = 0.0L, OutputHeight = 0.0L;
    // A downward step mirrors both signals, a reverse-acting process its output.
    bool MirrorInput = false, MirrorOutput = false;
    // Which values the user gave; those are read back from their fields as a "Norm." press
    // reads them.
    TNormalisationValues Given;
};

// The normalisation of finding, with given replacing what was found.
TStepNormalisation StepNormalisationOf(const TStepFinding& finding, const TNormalisationValues& given = {});

// How a record is normalised when it is adopted: as ever by the values given alone, or at the
// step the finder finds (StepChoice picks one of its list, 0-based), the values given
// replacing what it found.
struct TRecordNormalisation {
    TNormalisationValues Given;
    bool SearchStep = false;
    std::optional<std::size_t> StepChoice;
};

class TLoopsmithPage;

// The step of the record that page holds (a run's or measured), found and normalised to.
TStepFinding NormaliseRecordAtStep(TLoopsmithPage& page, std::span<const float> time, std::span<const float> input,
                                   std::span<const float> output, const TRecordNormalisation& how);

// A measured record becomes page's signal set (TLoopsmithPage::AdoptRecord), normalised as
// how says; the finding when the step was searched. A record without an input has no step
// to search and is normalised by the values given.
std::optional<TStepFinding> AdoptMeasuredRecord(TLoopsmithPage& page, std::span<const float> time,
                                                std::span<const float> input, std::span<const float> output,
                                                bool hasInput, const TRecordNormalisation& how);

} // namespace loopsmith
