// The field store of the page chain over the window's own edit widgets: the page's writes
// show on them without firing their change handlers, and its reads read what they show.
#pragma once

#include "page/LoopsmithPageFields.h"

class QLineEdit;

namespace loopsmith {

class TForm1;

class TFormPageFields final : public TPageFieldStore {
public:
    explicit TFormPageFields(TForm1& form) : FForm(form) {}

    long double RealValue(TPageField field) override;
    void SetRealValue(TPageField field, long double value) override;
    std::int32_t IntegerValue(TPageField field) override;
    void SetIntegerValue(TPageField field, std::int32_t value) override;
    std::string Text(TPageField field) const override;
    void SetText(TPageField field, std::string_view text) override;
    bool IsEnabled(TPageField field) const override;
    void SetEnabled(TPageField field, bool enabled) override;
    void SetStatusText(std::string_view text) override;

private:
    QLineEdit* Widget(TPageField field) const;
    // What the window shows beside a field after the page wrote it.
    void Written(TPageField field);

    TForm1& FForm;
};

} // namespace loopsmith
