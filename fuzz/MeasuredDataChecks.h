// What every accepted file of measured data must give, whichever reader read it: aligned
// lists of finite samples in strictly increasing time, never more samples than the file has
// lines, and the same samples again when they are written as SIM text and read back.
#pragma once

#include "common/ZXProjInfo.h"
#include "common/ZXSimFile.h"
#include "fuzz/FuzzCheck.h"
#include "io/MeasuredData.h"
#include "io/SimReader.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace loopsmith::fuzz {

inline std::size_t LineCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

inline std::string AsSimText(std::span<const float> times, std::span<const float> values) {
    std::string text = zx::SimHeader(zx::TProjectInfo());
    for (std::size_t i = 0; i < times.size(); ++i) text += zx::SimDataLine(times[i], values[i]);
    return text;
}

inline void CheckSimRoundTrip(const TMeasuredData& data, const std::vector<float>& values, TSimSignal signal,
                              const std::string& detail) {
    const TMeasuredDataResult again = ReadSimText(AsSimText(data.Time, values), signal);
    FUZZ_CHECK(again.Ok(), detail + " re-read: " + again.Error.Text);
    FUZZ_CHECK(again.Data.Time == data.Time, detail);
    FUZZ_CHECK((signal == TSimSignal::Input ? again.Data.Input : again.Data.Output) == values, detail);
    FUZZ_CHECK(again.Data.MergedRows == 0 && again.Data.DroppedRows == 0, detail);
}

inline void CheckMeasuredData(std::string_view text, const TMeasuredDataResult& result, const std::string& detail) {
    if (!result.Ok()) {
        FUZZ_CHECK(result.Error.Line <= LineCount(text), detail + " error: " + result.Error.Text);
        return;
    }
    const TMeasuredData& data = result.Data;
    const std::size_t count = data.Time.size();
    FUZZ_CHECK(data.Input.size() == count && data.Output.size() == count, detail);
    FUZZ_CHECK(count + data.MergedRows + data.DroppedRows <= LineCount(text), detail);
    FUZZ_CHECK(std::adjacent_find(data.Time.begin(), data.Time.end(), std::greater_equal<float>()) == data.Time.end(),
               detail);
    for (const std::vector<float>* list : {&data.Time, &data.Input, &data.Output})
        FUZZ_CHECK(std::all_of(list->begin(), list->end(), [](float v) { return std::isfinite(v); }), detail);
    if (!data.HasInput)
        FUZZ_CHECK(std::all_of(data.Input.begin(), data.Input.end(), [](float v) { return v == 0.0f; }), detail);
    if (!data.HasOutput)
        FUZZ_CHECK(std::all_of(data.Output.begin(), data.Output.end(), [](float v) { return v == 0.0f; }), detail);
    if (count == 0) return;
    if (data.HasInput) CheckSimRoundTrip(data, data.Input, TSimSignal::Input, detail);
    if (data.HasOutput) CheckSimRoundTrip(data, data.Output, TSimSignal::Output, detail);
}

} // namespace loopsmith::fuzz
