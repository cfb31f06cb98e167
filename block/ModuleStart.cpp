// What happens when the host loads the library, before any block exists: the family
// settings are read, the text catalogue is loaded and the Qt services are installed.
#include "common/ZXConfig.h"
#include "platform/ZXModule.h"
#include "platform/ZXQtServices.h"
#include "platform/ZXQtSettings.h"

namespace loopsmith {
namespace {

struct TModuleStart {
    TModuleStart() {
        zx::platform::LoadOptionsFromStore(zx::platform::TQtSettingsReader());
        zx::platform::LoadStringCatalogue();
        zx::platform::InstallQtServices();
    }
};

// Everything the start reads is constant-initialised or made on first use, so it does not
// matter which unit's initialisers run first.
const TModuleStart ModuleStart;

} // namespace
} // namespace loopsmith
