#include "page/ProcessTypeChoice.h"

#include "page/LoopsmithPageModel.h"

namespace loopsmith {

TModelFits FitPageModels(const TLoopsmithPage& page) {
    const TPageSignals& lists = page.Signals();
    return FitProcessModels(lists.TimeNormList.Samples(), lists.InNormList.Samples(), lists.OutNormList.Samples());
}

TProcessTypeChoice ChooseProcessType(TProcessType detected, const TProcessTypeSuggestion& suggestion) {
    TProcessTypeChoice choice;
    choice.Type = choice.Detected = detected;
    choice.Suggestion = suggestion;
    // The suggestion is made only with a clear margin of the information criterion.
    if (suggestion.Type != TProcessType::Unknown && suggestion.Type != detected &&
        suggestion.FitPercent >= UsableFitPercent) {
        choice.Type = suggestion.Type;
        choice.Source = TTypeSource::Models;
    }
    return choice;
}

std::string_view TypeSourceKey(TTypeSource source) {
    switch (source) {
        case TTypeSource::Models: return "models";
        case TTypeSource::ByHand: return "by hand";
        case TTypeSource::Detected: break;
    }
    return "detected";
}

} // namespace loopsmith
