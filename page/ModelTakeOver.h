// "Kennwerte übernehmen": a fitted model's characteristic values written into the fields the
// tuning rules read, in the order of the analysis page, as each analysis writes its own; the
// window's dialog and the command line's --rules-from-model share it.
#pragma once

#include "analysis/ModelCharacteristics.h"
#include "page/LoopsmithPageFields.h"

#include <vector>

namespace loopsmith {

// The fields that values hold (a missing value leaves its field alone), in the order written.
std::vector<TPageField> ModelTakeOverFields(const TCharacteristicValues& values);

// Writes them; each write fires what the field's change fires in the window.
void TakeOverModelCharacteristics(TPageFieldStore& fields, const TCharacteristicValues& values);

} // namespace loopsmith
