// The window's toolbar commands: options dialog, about box, online help.
#include "ui/LoopsmithFm.h"

#include "tests/common/CapturingServices.h"
#include "ui/LoopsmithOptionsDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace loopsmith {
namespace {

// Runs action on the modal dialog as soon as it is open.
void OnNextDialog(std::function<void(QDialog*)> action) {
    QTimer::singleShot(0, [action] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        action(dialog);
    });
}

void Press(QDialog* dialog, const QString& caption) {
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == caption) return button->click();
    ADD_FAILURE() << "no button " << caption.toStdString();
}

TEST(FrameTest, OptionsChangeOnlyWithOk) {
    TForm1 window;
    EXPECT_FALSE(window.EnableInputActive);
    EXPECT_TRUE(window.PageModel().Views.ShowPT1TtApp);

    OnNextDialog([](QDialog* dialog) {
        auto* options = static_cast<TLoopsmithOptionsDialog*>(dialog);
        EXPECT_EQ(dialog->windowTitle(), "Optionen");
        EXPECT_FALSE(options->EnableCB->isChecked());
        EXPECT_TRUE(options->SHowPT1TtAppCB->isChecked());
        options->EnableCB->setChecked(true);
        options->SHowPT1TtAppCB->setChecked(false);
        Press(dialog, "Abbrechen");
    });
    window.ToolButton2->click();
    EXPECT_FALSE(window.EnableInputActive);
    EXPECT_TRUE(window.PageModel().Views.ShowPT1TtApp);

    OnNextDialog([](QDialog* dialog) {
        auto* options = static_cast<TLoopsmithOptionsDialog*>(dialog);
        options->EnableCB->setChecked(true);
        options->SHowPT1TtAppCB->setChecked(false);
        Press(dialog, "OK");
    });
    window.ToolButton2->click();
    EXPECT_TRUE(window.EnableInputActive);
    EXPECT_FALSE(window.PageModel().Views.ShowPT1TtApp);
}

TEST(FrameTest, AboutBoxShowsTheFileVersion) {
    TForm1 window;
    QString version;
    OnNextDialog([&version](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Info");
        for (auto* label : dialog->findChildren<QLabel*>())
            if (label->text().count('.') == 3) version = label->text();
        Press(dialog, "OK");
    });
    window.ToolButton3->click();
    EXPECT_EQ(version, LOOPSMITH_FILE_VERSION);
}

TEST(FrameTest, MissingHelpFileIsReportedInGerman) {
    zx::test::CapturingMessageBoxes boxes;
    TForm1 window;
    window.ToolButton12->click();  // the test program has no help file beside it
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_NE(boxes.Shown[0].Text.find("Loopsmith.html"), std::string::npos);
    EXPECT_NE(boxes.Shown[0].Text.find("kann nicht geöffnet werden"), std::string::npos);
}

} // namespace
} // namespace loopsmith
