// The family's numeric edit fields TIntegerEdit and TRealEdit: single-line edits that filter
// keys, take a decimal comma in real fields, check their text on Enter and when the focus
// leaves, and show their range on a right click. Every
// decision is TNumericField's; these classes only connect it to the widget.
#pragma once

#include "common/ZXNumericField.h"

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

class QMenu;

namespace zx {

// T is std::int32_t or long double; only TIntegerEdit and TRealEdit instantiate it.
template <typename T>
class TNumericEdit : public QLineEdit {
public:
    T MinValue() const { return FField.MinValue; }
    void SetMinValue(T value) { FField.MinValue = value; }
    T MaxValue() const { return FField.MaxValue; }
    void SetMaxValue(T value) { FField.MaxValue = value; }
    bool IsZeroAllowed() const { return FField.IsZeroAllowed; }
    void SetIsZeroAllowed(bool allowed) { FField.IsZeroAllowed = allowed; }
    const std::string& Format() const { return FField.Format; }
    void SetFormat(std::string format) { FField.Format = std::move(format); }
    bool NoBlanks() const { return FField.NoBlanks; }
    void SetNoBlanks(bool noBlanks) { FField.NoBlanks = noBlanks; }
    // Right-click features exist only for Tag >= 0.
    int Tag() const { return FTag; }
    void SetTag(int tag) { FTag = tag; }
    T LastValidValue() const { return FField.LastValidValue; }

    // The value of the text, or the last accepted one when the text does not parse or lies
    // outside the range; a parsable in-range text becomes the last accepted value.
    T Value();
    // Stores the value as the last accepted one and shows it in Format.
    void SetValue(T value);
    // Shows what another owner made of value (the page's readouts): value becomes the last
    // accepted one, text is shown as it is.
    void ShowValue(T value, const std::string& text);

    virtual bool IsValidChar(char32_t c) const;
    int CheckText() const;
    // The check after the focus has left: on failure the text reverts to the last accepted
    // value, the focus comes back and the warning follows once the focus change is over.
    bool ValidateOnExit();
    void ShowRange();

    // Runs when the user confirms a text of his own that passes the check, with Enter or by
    // leaving the field; a field only passed through, or written by code, confirms nothing.
    void SetOnConfirmed(std::function<void()> handler) { FOnConfirmed = std::move(handler); }

    // For a field whose text another owner keeps (the page model's fields): the check of
    // Enter and of leaving the field is the owner's. It answers with the code of CheckText
    // and, where the text fails, shows the field's last accepted value itself; the field
    // then gives the warning and takes the focus back as it does after its own check.
    void SetOwnersCheck(std::function<int()> check) { FOwnersCheck = std::move(check); }

protected:
    TNumericEdit(const char* initialText, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // The right press on an editable field with Tag >= 0.
    virtual void RightButtonPressed(const QPoint& globalPosition) = 0;
    bool HasOwnRightClick() const { return !isReadOnly() && FTag >= 0; }
    // Puts the selected text on the clipboard; without a selection nothing changes.
    void CopySelection();

private:
    std::string TextValue() const { return text().toStdString(); }
    // Applies EnteredText to what the user has just edited.
    void KeepEnteredText();
    // The check of Enter and of leaving the field, then the confirmation of an edited text.
    void ConfirmEdit();

    TNumericField<T> FField;
    int FTag = 0;
    std::function<void()> FOnConfirmed;
    std::function<int()> FOwnersCheck;
};

extern template class TNumericEdit<std::int32_t>;
extern template class TNumericEdit<long double>;

class TIntegerEdit : public TNumericEdit<std::int32_t> {
    Q_OBJECT
public:
    explicit TIntegerEdit(QWidget* parent = nullptr);

protected:
    void RightButtonPressed(const QPoint& globalPosition) override;
};

class TRealEdit : public TNumericEdit<long double> {
    Q_OBJECT
public:
    explicit TRealEdit(QWidget* parent = nullptr);

    // The field's own menu of the right click, created with the first one; null before.
    QMenu* PopupMenu() const { return FPopupMenu; }

protected:
    void RightButtonPressed(const QPoint& globalPosition) override;

private:
    QMenu* FPopupMenu = nullptr;
};

} // namespace zx
