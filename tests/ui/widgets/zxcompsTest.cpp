#include "ui/widgets/zxcomps.h"

#include "common/ZXString.h"
#include "tests/common/CapturingServices.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <vector>

namespace zx {
namespace {

class ZXCompsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Real = new TRealEdit);
        layout->addWidget(Integer = new TIntegerEdit);
        layout->addWidget(Neighbour = new QLineEdit);
        Window.show();
        Window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
    void TearDown() override { SetStringCatalogue(std::nullopt); }

    // Gives the field the focus, replaces its text by typing and moves on with Tab's reason.
    void TypeAndLeave(QLineEdit* field, const char* typed) {
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        if (*typed == '\0')
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, typed);
        Neighbour->setFocus(Qt::TabFocusReason);
    }

    void RightClick(QWidget* field) { QTest::mousePress(field, Qt::RightButton, {}, QPoint(5, 5)); }

    test::CapturingMessageBoxes Boxes;
    test::CapturingClipboard Clipboard;
    test::CountingSound Sound;
    QWidget Window;
    TRealEdit* Real = nullptr;
    TIntegerEdit* Integer = nullptr;
    QLineEdit* Neighbour = nullptr;
};

TEST_F(ZXCompsTest, InitialTextsAndProperties) {
    EXPECT_EQ(Real->text(), "0.00");
    EXPECT_EQ(Integer->text(), "0");
    EXPECT_EQ(Real->Format(), "%16.10g");
    EXPECT_EQ(Integer->Format(), "%3d");
    EXPECT_EQ(Real->Tag(), 0);
    EXPECT_TRUE(Real->NoBlanks());
    EXPECT_TRUE(Integer->IsZeroAllowed());
}

TEST_F(ZXCompsTest, BelowMinimumRevertsKeepsFocusAndWarnsAfterTheFocusChange) {
    Real->SetMinValue(0);
    Real->SetMaxValue(1e30L);
    Real->SetFormat("%12.4g");
    Real->SetValue(2.5L);
    TypeAndLeave(Real, "-1");
    EXPECT_EQ(Real->text(), "2.5");
    EXPECT_TRUE(Real->hasFocus());
    EXPECT_FALSE(Neighbour->hasFocus());
    EXPECT_TRUE(Boxes.Shown.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    // The refused value comes with what the field accepts, as its range box says it.
    EXPECT_EQ(Boxes.Shown[0].Text, "Zahlenwert zu klein\n\nZulässiger Wertebereich:\nvon: 0\nbis: 1E30");
    EXPECT_EQ(Boxes.Shown[0].Caption, "Fehler");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
    EXPECT_EQ(Real->Value(), 2.5L);
}

TEST_F(ZXCompsTest, EmptyTextIsNoNumber) {
    Real->SetValue(7.0L);
    TypeAndLeave(Real, "");
    EXPECT_EQ(Real->text(), "7");
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Falsches Zahlenformat");
}

TEST_F(ZXCompsTest, ZeroNotAllowed) {
    Real->SetIsZeroAllowed(false);
    Real->SetValue(1.5L);
    TypeAndLeave(Real, "0");
    EXPECT_EQ(Real->text(), "1.5");
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Zahlenwert 0 nicht erlaubt\n\nZulässiger Wertebereich:\nkeine Einschränkungen\n(Wert 0 nicht erlaubt)");
}

TEST_F(ZXCompsTest, ValidTextIsAcceptedOnExit) {
    Real->SetMinValue(0);
    Real->SetMaxValue(1e30L);
    TypeAndLeave(Real, "3.25e2");
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_TRUE(Neighbour->hasFocus());
    EXPECT_EQ(Real->text(), "3.25e2");
    EXPECT_EQ(Real->LastValidValue(), 325.0L);
}

TEST_F(ZXCompsTest, WarningComesFromTheCatalogueWhenLoaded) {
    SetStringCatalogue(TStringCatalogue::Parse("1002\tAchtung\n1554\tzu viel\n"));
    Integer->SetMinValue(1);
    Integer->SetMaxValue(9);
    Integer->SetValue(4);
    TypeAndLeave(Integer, "12");
    EXPECT_EQ(Integer->text(), "4");
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "zu viel\n\nZulässiger Wertebereich:\nvon: 1\nbis: 9");
    EXPECT_EQ(Boxes.Shown[0].Caption, "Achtung");
}

TEST_F(ZXCompsTest, ReadOnlyFieldPassesWhateverItShows) {
    Real->setText("abc");
    Real->setReadOnly(true);
    EXPECT_TRUE(Real->ValidateOnExit());
    EXPECT_EQ(Real->text(), "abc");
    RightClick(Real);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Real->PopupMenu(), nullptr);
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
}

TEST_F(ZXCompsTest, KeyFilterBeepsAndDiscards) {
    Real->setFocus();
    Real->clear();
    QTest::keyClicks(Real, "1a2;e5x");
    EXPECT_EQ(Real->text(), "12e5");
    EXPECT_EQ(Sound.Beeps, 3);

    Integer->setFocus();
    Integer->clear();
    QTest::keyClicks(Integer, "-3.5,E1");
    EXPECT_EQ(Integer->text(), "-351");
    EXPECT_EQ(Sound.Beeps, 6);

    // Backspace passes; the clipboard shortcuts are discarded with a beep; Enter confirms.
    QTest::keyClick(Integer, Qt::Key_Backspace);
    EXPECT_EQ(Integer->text(), "-35");
    Clipboard.Content = "99";
    QTest::keyClick(Integer, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Sound.Beeps, 7);
    QTest::keyClick(Integer, Qt::Key_Return);
    EXPECT_EQ(Integer->text(), "-35");
    EXPECT_EQ(Sound.Beeps, 7);
    // Caret movement is no typed character.
    QTest::keyClick(Integer, Qt::Key_Home);
    QTest::keyClick(Integer, Qt::Key_Delete);
    EXPECT_EQ(Integer->text(), "35");
    EXPECT_EQ(Sound.Beeps, 7);
}

TEST_F(ZXCompsTest, EditedTextIsConfirmedByEnterOrByLeavingTheField) {
    std::vector<long double> confirmed;
    Real->SetOnConfirmed([this, &confirmed] { confirmed.push_back(Real->Value()); });
    Real->SetMinValue(0);
    Real->SetMaxValue(100);
    auto type = [this](const char* text) {
        Real->setFocus();
        Real->selectAll();
        QTest::keyClicks(Real, text);
    };
    auto leave = [this] {
        Neighbour->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    };

    type("5");
    QTest::keyClick(Real, Qt::Key_Return);
    EXPECT_TRUE(Real->hasFocus()) << "Enter keeps the field";
    QTest::keyClick(Real, Qt::Key_Enter);
    leave();
    EXPECT_EQ(confirmed, std::vector<long double>{5.0L}) << "once per edit, whichever way";

    type("7,5");
    leave();
    EXPECT_EQ(confirmed, (std::vector<long double>{5.0L, 7.5L}));

    // Passing through, or a value written by code, confirms nothing.
    Real->setFocus();
    leave();
    Real->SetValue(9.0L);
    Real->setFocus();
    QTest::keyClick(Real, Qt::Key_Return);
    leave();
    EXPECT_EQ(confirmed.size(), 2u);

    // A text that fails the check is refused as on leaving and confirms nothing.
    type("-1");
    QTest::keyClick(Real, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Real->text(), "9");
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Zahlenwert zu klein\n\nZulässiger Wertebereich:\nvon: 0\nbis: 100");
    leave();
    EXPECT_EQ(confirmed.size(), 2u);
    EXPECT_EQ(Sound.Beeps, 0);
}

TEST_F(ZXCompsTest, TypedDecimalCommaIsThePointInRealFields) {
    const struct {
        const char* Typed;
        const char* Text;
        long double Value;
    } cases[] = {{"0,5", "0.5", 0.5L}, {"-2,25e1", "-2.25e1", -22.5L}, {"1,0E2", "1.0E2", 100.0L}};
    for (const auto& c : cases) {
        TypeAndLeave(Real, c.Typed);
        QCoreApplication::processEvents();
        EXPECT_EQ(Real->text(), c.Text) << c.Typed;
        EXPECT_EQ(Real->Value(), c.Value) << c.Typed;
    }
    EXPECT_EQ(Sound.Beeps, 0);
    EXPECT_TRUE(Boxes.Shown.empty());
    // The replacement is an ordinary edit: undoing it removes the point again.
    Real->setFocus();
    Real->clear();
    QTest::keyClicks(Real, "1,");
    QTest::keyClick(Real, Qt::Key_Backspace);
    EXPECT_EQ(Real->text(), "1");
}

TEST_F(ZXCompsTest, PastedDecimalCommaIsThePointInRealFieldsOnly) {
    // Through the field's own menu.
    Real->setText("");
    RightClick(Real);
    ASSERT_NE(Real->PopupMenu(), nullptr);
    Real->PopupMenu()->close();
    Clipboard.Content = "3,75";
    Real->PopupMenu()->actions()[2]->trigger();
    EXPECT_EQ(Real->text(), "3.75");
    EXPECT_EQ(Real->Value(), 3.75L);

    // Through a path that no key filter sees: text committed by an input method, as the
    // middle-click paste and dropped text are.
    auto commit = [](QLineEdit* field, const QString& text) {
        field->setFocus();
        field->clear();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    };
    commit(Real, "12,5");
    EXPECT_EQ(Real->text(), "12.5");
    EXPECT_EQ(Real->cursorPosition(), 4);
    EXPECT_TRUE(Real->isModified());
    commit(Integer, "12,5");
    EXPECT_EQ(Integer->text(), "12,5") << "an integer field keeps what was pasted";
    Neighbour->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Falsches Zahlenformat");
}

TEST_F(ZXCompsTest, CopyingAndCaretKeysPassTheFilter) {
    Real->setText("12.5");
    Real->setFocus();
    const struct {
        QKeyCombination Key;
        int SelectionStart, SelectionLength, Caret;
    } keys[] = {
        {Qt::ControlModifier | Qt::Key_A, 0, 4, 4},  {Qt::Key_Home, -1, 0, 0},
        {Qt::ShiftModifier | Qt::Key_End, 0, 4, 4},  {Qt::Key_Left, -1, 0, 3},
        {Qt::ShiftModifier | Qt::Key_Left, 2, 1, 2}, {Qt::Key_End, -1, 0, 4},
        {Qt::ShiftModifier | Qt::Key_Home, 0, 4, 0},
    };
    for (const auto& k : keys) {
        QTest::keyClick(Real, k.Key.key(), k.Key.keyboardModifiers());
        EXPECT_EQ(Real->selectionStart(), k.SelectionStart) << k.Key.toCombined();
        EXPECT_EQ(Real->selectionLength(), k.SelectionLength) << k.Key.toCombined();
        EXPECT_EQ(Real->cursorPosition(), k.Caret) << k.Key.toCombined();
    }
    QTest::keyClick(Real, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard.Content, "12.5");
    EXPECT_EQ(Sound.Beeps, 0);

    // The result fields are read back by the rules: copying works there too.
    Real->setReadOnly(true);
    Real->setSelection(0, 2);
    QTest::keyClick(Real, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard.Content, "12");
    Real->setReadOnly(false);

    // Shortcuts that change the text stay refused.
    for (Qt::Key key : {Qt::Key_V, Qt::Key_X, Qt::Key_Z}) {
        Real->selectAll();
        QTest::keyClick(Real, key, Qt::ControlModifier);
    }
    EXPECT_EQ(Real->text(), "12.5");
    EXPECT_EQ(Sound.Beeps, 3);
}

TEST_F(ZXCompsTest, WritingValueUsesTheFormatWithoutBlanks) {
    Real->SetFormat("%12.4g");
    struct Case {
        long double value;
        const char* text;
    };
    for (const Case& c : {Case{4.75L, "4.75"}, Case{12345.6L, "1.235E4"}, Case{0.0L, "0"}}) {
        Real->SetValue(c.value);
        EXPECT_EQ(Real->text(), c.text);
    }
    Integer->SetNoBlanks(false);
    Integer->SetValue(7);
    EXPECT_EQ(Integer->text(), "  7");
}

TEST_F(ZXCompsTest, PastedTextThatDoesNotParseReadsAsTheLastValue) {
    Real->SetValue(4.5L);
    Real->setText("abc");
    EXPECT_EQ(Real->Value(), 4.5L);
    EXPECT_EQ(Real->text(), "abc");
    Real->setText("8");
    EXPECT_EQ(Real->Value(), 8.0L);
    EXPECT_EQ(Real->LastValidValue(), 8.0L);
}

TEST_F(ZXCompsTest, IntegerRightClickShowsTheRangeAtOnce) {
    Integer->SetMinValue(1);
    Integer->SetMaxValue(9);
    Integer->SetIsZeroAllowed(false);
    RightClick(Integer);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Zulässiger Wertebereich:\nvon: 1\nbis: 9\n(Wert 0 nicht erlaubt)");
    EXPECT_EQ(Boxes.Shown[0].Caption, "Zulässiger Wertebereich");
    EXPECT_TRUE(Boxes.Shown[0].TaskModal);
}

TEST_F(ZXCompsTest, RangeBoxBelongsToTheWindowWithTheCatalogue) {
    SetStringCatalogue(TStringCatalogue::Parse("1011\tBereich\n1551\tfrei\n"));
    Real->ShowRange();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Bereich:\nfrei");
    EXPECT_EQ(Boxes.Shown[0].Owner, static_cast<void*>(&Window));
}

TEST_F(ZXCompsTest, RealRightClickOpensItsMenu) {
    Real->setText("12.5");
    RightClick(Real);
    QMenu* menu = Real->PopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), "Wertebereich...");
    EXPECT_EQ(actions[1]->text(), "Kopieren");
    EXPECT_EQ(actions[2]->text(), "Einfügen");
    menu->close();

    actions[0]->trigger();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Zulässiger Wertebereich:\nkeine Einschränkungen");

    Real->setSelection(0, 2);
    actions[1]->trigger();
    EXPECT_EQ(Clipboard.Content, "12");

    // Pasting is not filtered; the text then reads as the last accepted value.
    Clipboard.Content = "abc";
    Real->setCursorPosition(4);
    actions[2]->trigger();
    EXPECT_EQ(Real->text(), "12.5abc");
    EXPECT_EQ(Real->Value(), 0.0L);

    // A second right click refills the same menu.
    RightClick(Real);
    EXPECT_EQ(Real->PopupMenu(), menu);
    EXPECT_EQ(menu->actions().size(), 3);
    menu->close();
}

TEST_F(ZXCompsTest, MenuTakingTheKeyboardDoesNotCheckTheField) {
    Real->setFocus();
    Real->setText("abc");
    RightClick(Real);
    ASSERT_NE(Real->PopupMenu(), nullptr);
    Real->PopupMenu()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Real->text(), "abc");
}

TEST_F(ZXCompsTest, AnotherActiveWindowDoesNotCheckTheField) {
    Real->setFocus();
    Real->setText("abc");
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QCoreApplication::processEvents();
    EXPECT_FALSE(Real->hasFocus());
    EXPECT_TRUE(Boxes.Shown.empty());
    EXPECT_EQ(Real->text(), "abc");
}

// A field without a right-click feature of its own (Tag -1, as the analysis and readout
// fields, or read-only) offers to copy its text instead.
TEST_F(ZXCompsTest, RightClickWithoutOwnFeatureOffersCopying) {
    auto keyboardMenu = [](QLineEdit* field) -> QMenu* {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &menuKey);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    Real->SetTag(-1);
    Integer->SetTag(-1);
    Real->setReadOnly(true);
    for (QLineEdit* field : {static_cast<QLineEdit*>(Real), static_cast<QLineEdit*>(Integer)}) {
        field->setText("42.5");
        field->setSelection(1, 2);
        QMenu* menu = keyboardMenu(field);
        ASSERT_NE(menu, nullptr);
        const auto actions = menu->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(actions[0]->text(), "Kopieren");
        EXPECT_EQ(actions[1]->text(), "Alles markieren");
        actions[0]->trigger();
        EXPECT_EQ(Clipboard.Content, "2.");
        actions[1]->trigger();
        EXPECT_EQ(field->selectedText(), "42.5");
        menu->close();
        field->deselect();
        menu = keyboardMenu(field);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->actions()[0]->isEnabled()) << "nothing selected, nothing to copy";
        menu->close();
    }
    EXPECT_TRUE(Boxes.Shown.empty()) << "no range box";
    EXPECT_EQ(Real->PopupMenu(), nullptr) << "not the field's own menu";

    // Where the field has its own feature, the keyboard's menu key shows no other menu.
    Real->SetTag(0);
    Real->setReadOnly(false);
    Integer->SetTag(0);
    EXPECT_EQ(keyboardMenu(Real), nullptr);
    EXPECT_EQ(keyboardMenu(Integer), nullptr);
}

} // namespace
} // namespace zx
