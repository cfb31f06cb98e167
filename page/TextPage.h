// A page as a freshly created window has it, with an empty signal set, for the command line
// and the tests that analyse a record without a window: its fields and lists by the window's
// names, and the design page kept up to date as the window keeps it.
#pragma once

#include "page/LoopsmithPageModel.h"

namespace loopsmith {

struct TTextPage {
    TTextPage();
    TTextPage(const TTextPage&) = delete;
    TTextPage& operator=(const TTextPage&) = delete;

    TLoopsmithPage Page;
    TPageFieldTexts& Fields = Page.Fields();
    // The page's lists by the window's names.
    zx::TSingleList& TimeList = Page.Signals().TimeList;
    zx::TSingleList& InList = Page.Signals().InList;
    zx::TSingleList& OutList = Page.Signals().OutList;
    zx::TSingleList& TimeNormList = Page.Signals().TimeNormList;
    zx::TSingleList& InNormList = Page.Signals().InNormList;
    zx::TSingleList& OutNormList = Page.Signals().OutNormList;
    zx::TSingleList& ApproxTimeList = Page.Signals().ApproxTimeList;
    zx::TSingleList& ApproxOutList = Page.Signals().ApproxOutList;
};

} // namespace loopsmith
