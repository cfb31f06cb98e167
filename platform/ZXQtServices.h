// The Qt implementations of the family's platform services: message boxes, clipboard and
// the warning beep, installed once when the module starts.
#pragma once

#include "common/ZXServices.h"

namespace zx::platform {

// Makes the Qt services the ones in force (common/ZXServices.h).
void InstallQtServices();

} // namespace zx::platform
