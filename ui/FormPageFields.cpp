#include "ui/FormPageFields.h"

#include "ui/widgets/zxcomps.h"
#include "ui/LoopsmithFm.h"

#include <QSignalBlocker>

namespace loopsmith {
namespace {

zx::TRealEdit* RealEdit(QLineEdit* widget) {
    return static_cast<zx::TRealEdit*>(widget);
}

zx::TIntegerEdit* IntegerEdit(QLineEdit* widget) {
    return static_cast<zx::TIntegerEdit*>(widget);
}

} // namespace

QLineEdit* TFormPageFields::Widget(TPageField field) const {
    return FForm.PageFieldWidget(field);
}

long double TFormPageFields::RealValue(TPageField field) {
    return RealEdit(Widget(field))->Value();
}

// The page's writes show on the widgets without firing their change handlers: the page runs
// what a write brings about itself, and only a user's edit reaches it through the widget.
void TFormPageFields::SetRealValue(TPageField field, long double value) {
    {
        const QSignalBlocker quiet(Widget(field));
        RealEdit(Widget(field))->SetValue(value);
    }
    Written(field);
}

std::int32_t TFormPageFields::IntegerValue(TPageField field) {
    return IntegerEdit(Widget(field))->Value();
}

void TFormPageFields::SetIntegerValue(TPageField field, std::int32_t value) {
    const QSignalBlocker quiet(Widget(field));
    IntegerEdit(Widget(field))->SetValue(value);
}

std::string TFormPageFields::Text(TPageField field) const {
    return Widget(field)->text().toStdString();
}

void TFormPageFields::SetText(TPageField field, std::string_view text) {
    {
        const QSignalBlocker quiet(Widget(field));
        Widget(field)->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    }
    Written(field);
}

void TFormPageFields::Written(TPageField field) {
    // The signs of a reverse-acting process follow its gains and KR beside their fields.
    if (field == TPageField::KSEdit || field == TPageField::KISEdit || field == TPageField::KREdit)
        FForm.ShowReverseActing();
}

bool TFormPageFields::IsEnabled(TPageField field) const {
    return Widget(field)->isEnabled();
}

void TFormPageFields::SetEnabled(TPageField field, bool enabled) {
    Widget(field)->setEnabled(enabled);
}

void TFormPageFields::SetStatusText(std::string_view text) {
    FForm.SetStatusText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

} // namespace loopsmith
