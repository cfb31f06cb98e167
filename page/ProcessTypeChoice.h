// Which process type the command line uses and the window proposes: the classic detection's,
// unless it says "unbekannt" or the models fitted to the normalised record clearly say
// otherwise (SuggestProcessType); a type given by hand always stands.
#pragma once

#include "analysis/ModelFit.h"

#include <string_view>

namespace loopsmith {

class TLoopsmithPage;

enum class TTypeSource { Detected, Models, ByHand };

struct TProcessTypeChoice {
    TProcessType Type = TProcessType::Unknown;
    TProcessType Detected = TProcessType::Unknown;
    TTypeSource Source = TTypeSource::Detected;
    TProcessTypeSuggestion Suggestion;
};

// The models fitted to the page's normalised lists.
TModelFits FitPageModels(const TLoopsmithPage& page);

TProcessTypeChoice ChooseProcessType(TProcessType detected, const TProcessTypeSuggestion& suggestion);

// "detected", "models", "by hand".
std::string_view TypeSourceKey(TTypeSource source);

} // namespace loopsmith
