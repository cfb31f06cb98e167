#include "ui/FormPageFields.h"

#include "page/LoopsmithPageModel.h"
#include "ui/EventGuard.h"
#include "ui/LoopsmithFm.h"
#include "ui/widgets/zxcomps.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace loopsmith {
namespace {

QString FieldText(const TLoopsmithPage& page, TPageField field) {
    return QString::fromStdString(page.Fields().Text(field));
}

} // namespace

template <class Hand>
void TFormPageFields::HandOver(TPageField field, Hand hand) {
    const QScopedValueRollback<std::optional<TPageField>> typed(FTyped, field);
    hand();
}

void TFormPageFields::Connect() {
    for (std::size_t i = 0; i < PageFieldCount; ++i) {
        const auto field = static_cast<TPageField>(i);
        QLineEdit* widget = FForm.PageFieldWidget(field);
        ShowOnWidget(field, TFieldChange::Text);
        ShowOnWidget(field, TFieldChange::Enabled);
        ConnectGuarded(widget, &QLineEdit::textChanged, &FForm, [this, field, widget] {
            HandOver(field, [&] { FPage.EnterText(field, widget->text().toStdString()); });
        });
        std::function<int()> check = [this, field, widget] {
            int code = zx::ValueValid;
            RunGuarded(&FForm,
                       [&] { HandOver(field, [&] { code = FPage.TypeText(field, widget->text().toStdString()); }); });
            return code;
        };
        if (PageFieldSettings(field).IsInteger)
            static_cast<zx::TIntegerEdit*>(widget)->SetOwnersCheck(std::move(check));
        else
            static_cast<zx::TRealEdit*>(widget)->SetOwnersCheck(std::move(check));
    }
}

void TFormPageFields::Show(TPageField field, TFieldChange change) {
    // The page writes its fields while the window is still being built.
    if (!FForm.PageFieldWidget(field)) return;
    ShowOnWidget(field, change);
    // The signs of a reverse-acting process follow its gains and KR beside their fields.
    const bool gain = field == TPageField::KSEdit || field == TPageField::KISEdit || field == TPageField::KREdit;
    if (change == TFieldChange::Text && gain) FForm.ShowReverseActing();
}

void TFormPageFields::ShowOnWidget(TPageField field, TFieldChange change) {
    QLineEdit* widget = FForm.PageFieldWidget(field);
    if (change == TFieldChange::Enabled) {
        widget->setEnabled(FPage.Fields().IsEnabled(field));
        return;
    }
    const QString text = FieldText(FPage, field);
    if (FTyped == field && widget->text() == text) return;
    const QSignalBlocker quiet(widget);
    widget->setText(text);
}

} // namespace loopsmith
