#include "ui/widgets/zxcomps.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace zx {
namespace {

// The characters a key press types, as the key filter sees them: Backspace as its control
// character, Ctrl with a letter as its control character (so that the clipboard shortcuts
// are filtered as well), and nothing for the keys that only move the caret or delete, which
// the filter never sees.
std::u32string TypedCharacters(const QKeyEvent& event) {
    const int key = event.key();
    if (key == Qt::Key_Backspace) return std::u32string(1, BackspaceChar);
    if (key == Qt::Key_Delete) return {};
    if (event.modifiers().testFlag(Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::u32string(1, static_cast<char32_t>(key - Qt::Key_A + 1));
    return event.text().toStdU32String();
}

} // namespace

template <typename T>
TNumericEdit<T>::TNumericEdit(const char* initialText, QWidget* parent) : QLineEdit(parent) {
    setText(QString::fromLatin1(initialText));
    // Every edit of the user ends here, also those that pass no key filter: pasting, the
    // middle-click paste of the selection, dropping text, an input method.
    connect(this, &QLineEdit::textEdited, this, [this] { KeepEnteredText(); });
}

template <typename T>
void TNumericEdit<T>::KeepEnteredText() {
    const std::string current = TextValue();
    const std::string entered = TNumericField<T>::EnteredText(current);
    if (entered == current) return;
    // Only characters are replaced, so the caret can stay where it is.
    const int caret = cursorPosition();
    setText(QString::fromStdString(entered));
    setCursorPosition(caret);
    setModified(true);
}

template <typename T>
void TNumericEdit<T>::CopySelection() {
    if (hasSelectedText()) SetClipboardText(selectedText().toStdString());
}

template <typename T>
T TNumericEdit<T>::Value() {
    return FField.ReadValue(TextValue());
}

template <typename T>
void TNumericEdit<T>::SetValue(T value) {
    setText(QString::fromStdString(FField.WriteValue(value)));
}

template <typename T>
void TNumericEdit<T>::ShowValue(T value, const std::string& text) {
    FField.LastValidValue = value;
    setText(QString::fromStdString(text));
}

template <typename T>
bool TNumericEdit<T>::IsValidChar(char32_t c) const {
    return TNumericField<T>::IsValidChar(c);
}

template <typename T>
int TNumericEdit<T>::CheckText() const {
    return FField.CheckText(TextValue());
}

template <typename T>
bool TNumericEdit<T>::ValidateOnExit() {
    if (isReadOnly()) return true;
    const int code = FOwnersCheck ? FOwnersCheck() : FField.Validate(TextValue());
    if (code == ValueValid) return true;
    // Queued, so that the box opens only after the focus change has run to its end.
    QMetaObject::invokeMethod(
        this, [code, range = FField.RangeBox(nullptr).Text] { ShowValueError(code, range); }, Qt::QueuedConnection);
    if (!FOwnersCheck) SetValue(FField.LastValidValue);
    setFocus();
    return false;
}

template <typename T>
void TNumericEdit<T>::ConfirmEdit() {
    if (!ValidateOnExit() || !isModified()) return;
    setModified(false);
    if (FOnConfirmed) FOnConfirmed();
}

template <typename T>
void TNumericEdit<T>::ShowRange() {
    ShowMessage(FField.RangeBox(window()));
}

template <typename T>
void TNumericEdit<T>::keyPressEvent(QKeyEvent* event) {
    // Copying and selecting change no text, so they pass like the keys that move the caret.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ConfirmEdit();
        event->accept();
        return;
    }
    for (char32_t c : TypedCharacters(*event)) {
        if (!IsValidChar(c)) {
            Beep();
            event->accept();
            return;
        }
    }
    // A typed decimal comma goes in as the point, as one step of the field's undo history.
    const std::string typed = event->text().toStdString();
    const std::string entered = TNumericField<T>::EnteredText(typed);
    if (entered != typed) {
        insert(QString::fromStdString(entered));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

template <typename T>
void TNumericEdit<T>::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // An opening menu or another active window borrows the keyboard without leaving the
    // field. Checking then would also repeat the warning as soon as its own box opens.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
    ConfirmEdit();
}

template <typename T>
void TNumericEdit<T>::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::RightButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    event->accept();
    if (HasOwnRightClick()) RightButtonPressed(event->globalPosition().toPoint());
}

template <typename T>
void TNumericEdit<T>::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // A field with a right-click feature of its own has handled the press above. Every
    // other field offers at least to copy its text.
    if (HasOwnRightClick()) return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction("Kopieren");
    copy->setEnabled(hasSelectedText());
    connect(copy, &QAction::triggered, this, [this] { CopySelection(); });
    connect(menu->addAction("Alles markieren"), &QAction::triggered, this, [this] { selectAll(); });
    menu->popup(event->globalPos());
}

template class TNumericEdit<std::int32_t>;
template class TNumericEdit<long double>;

TIntegerEdit::TIntegerEdit(QWidget* parent) : TNumericEdit("0", parent) {}

void TIntegerEdit::RightButtonPressed(const QPoint&) {
    ShowRange();
}

TRealEdit::TRealEdit(QWidget* parent) : TNumericEdit("0.00", parent) {}

void TRealEdit::RightButtonPressed(const QPoint& globalPosition) {
    if (!FPopupMenu) FPopupMenu = new QMenu(this);
    FPopupMenu->clear();
    connect(FPopupMenu->addAction("Wertebereich..."), &QAction::triggered, this, [this] { ShowRange(); });
    connect(FPopupMenu->addAction("Kopieren"), &QAction::triggered, this, [this] { CopySelection(); });
    connect(FPopupMenu->addAction("Einfügen"), &QAction::triggered, this,
            [this] { insert(QString::fromStdString(ClipboardText())); });
    FPopupMenu->popup(globalPosition);
}

} // namespace zx
