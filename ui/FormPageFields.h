// The page's fields on the window's edit widgets. The page keeps each field's text and
// enabled state; the window only shows them. A user's edit of a widget goes to the page as
// the typed text, on every change and with the check when the focus leaves; every write the
// page announces shows on its widget with the widget's signals blocked, so that nothing the
// page writes comes back to it. A widget keeps its Format and range only for its key filter
// and range box: the value a field holds is the page's (TPageFieldTexts), not the widget's.
#pragma once

#include "page/PageFieldTexts.h"

#include <optional>

class QLineEdit;

namespace loopsmith {

class TForm1;
class TLoopsmithPage;

class TFormPageFields {
public:
    TFormPageFields(TForm1& form, TLoopsmithPage& page) : FForm(form), FPage(page) {}

    // Once the widgets exist: they show the page's fields, and their edits go to the page.
    void Connect();
    // What the page announced about a field, on its widget and beside it.
    void Show(TPageField field, TFieldChange change);

private:
    void ShowOnWidget(TPageField field, TFieldChange change);
    // The user's text handed to the page, which keeps it as typed; showing it again would
    // put the caret at its end.
    template <class Hand>
    void HandOver(TPageField field, Hand hand);

    TForm1& FForm;
    TLoopsmithPage& FPage;
    std::optional<TPageField> FTyped;
};

} // namespace loopsmith
