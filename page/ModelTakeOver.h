// "Kennwerte übernehmen": a fitted model's characteristic values written into the fields the
// tuning rules read, in the order of the analysis page, as each analysis writes its own; the
// window's dialog and the command line's --rules-from-model share it.
#pragma once

#include "analysis/ModelCharacteristics.h"
#include "page/PageFieldTexts.h"

#include <vector>

namespace loopsmith {

// The fields that values hold (a missing value leaves its field alone), in the order written.
std::vector<TPageField> ModelTakeOverFields(const TCharacteristicValues& values);

// Writes them into the page's fields, each shown where the field is shown.
void TakeOverModelCharacteristics(TPageFieldTexts& fields, const TCharacteristicValues& values);

} // namespace loopsmith
