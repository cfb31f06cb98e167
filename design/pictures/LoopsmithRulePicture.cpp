// Loading of the rule pictures from the resources of the library.
#include "design/pictures/LoopsmithRulePicture.h"

#include <QString>

// Resources of a static library are registered only when something refers to them; this
// reference makes the linker keep them inside the shared block library.
static void RegisterRulePictures() {
    Q_INIT_RESOURCE(loopsmith_rulepictures);
}

namespace loopsmith {
namespace {

QImage ResourcePicture(int n) {
    return QImage(QStringLiteral(":/loopsmith/rules/BITMAP_%1").arg(n));
}

} // namespace

QImage LoadRulePicture(int n) {
    static const bool registered = (RegisterRulePictures(), true);
    (void)registered;
    QImage picture = ResourcePicture(n);
    return picture.isNull() ? ResourcePicture(0) : picture;
}

} // namespace loopsmith
