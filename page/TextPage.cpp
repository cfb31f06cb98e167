#include "page/TextPage.h"

namespace loopsmith {

TTextPage::TTextPage() {
    Page.OnDesignChanged = [this] { Page.UpdateDesignPage(); };
    // A new window brings its design page up to date once it is complete.
    Page.UpdateDesignPage();
}

} // namespace loopsmith
