// The window's toolbar commands: options dialog, about box, online help.
#include "ui/LoopsmithFm.h"

#include "tests/common/CapturingServices.h"
#include "ui/LoopsmithInfoDlg.h"
#include "ui/LoopsmithOptionsDlg.h"
#include "tests/ui/FormWidgets.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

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
    const test::TFormWidgets widgets(window);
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
    widgets.ToolButton2->click();
    EXPECT_FALSE(window.EnableInputActive);
    EXPECT_TRUE(window.PageModel().Views.ShowPT1TtApp);

    OnNextDialog([](QDialog* dialog) {
        auto* options = static_cast<TLoopsmithOptionsDialog*>(dialog);
        options->EnableCB->setChecked(true);
        options->SHowPT1TtAppCB->setChecked(false);
        Press(dialog, "OK");
    });
    widgets.ToolButton2->click();
    EXPECT_TRUE(window.EnableInputActive);
    EXPECT_FALSE(window.PageModel().Views.ShowPT1TtApp);
}

// Every caption of the small dialogs shows whole: each button, check box and label has the
// width its text needs and lies inside the dialog. The options dialog's fixed 272 × 161 cut
// "P-T1-Tt-Approximation einzeichnen" with this platform's font.
TEST(FrameTest, TheSmallDialogsShowTheirCaptionsWhole) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
    } cases[] = {
        {"Optionen", [] { return std::make_unique<TLoopsmithOptionsDialog>(nullptr); }},
        {"Info", [] { return std::make_unique<TLoopsmithInfoDialog>(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        const QRect inside = dialog->rect();
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            const bool captioned =
                qobject_cast<QAbstractButton*>(widget) != nullptr ||
                (qobject_cast<QLabel*>(widget) != nullptr && !static_cast<QLabel*>(widget)->wordWrap());
            if (!captioned || !widget->isVisible()) continue;
            const QString what = widget->metaObject()->className() + QStringLiteral(" ") +
                                 (qobject_cast<QAbstractButton*>(widget) ? static_cast<QAbstractButton*>(widget)->text()
                                                                         : static_cast<QLabel*>(widget)->text());
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << what.toStdString();
            EXPECT_TRUE(inside.contains(QRect(widget->mapTo(dialog.get(), QPoint(0, 0)), widget->size())))
                << what.toStdString();
        }
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
            EXPECT_GE(group->width(), group->minimumSizeHint().width()) << group->title().toStdString();
    }
}

TEST(FrameTest, AboutBoxShowsTheFileVersion) {
    TForm1 window;
    const test::TFormWidgets widgets(window);
    QString version;
    OnNextDialog([&version](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Info");
        for (auto* label : dialog->findChildren<QLabel*>())
            if (label->text().count('.') == 3) version = label->text();
        Press(dialog, "OK");
    });
    widgets.ToolButton3->click();
    EXPECT_EQ(version, LOOPSMITH_FILE_VERSION);
}

TEST(FrameTest, MissingHelpFileIsReportedInGerman) {
    zx::test::CapturingMessageBoxes boxes;
    TForm1 window;
    const test::TFormWidgets widgets(window);
    widgets.ToolButton12->click(); // the test program has no help file beside it
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_NE(boxes.Shown[0].Text.find("Loopsmith.html"), std::string::npos);
    EXPECT_NE(boxes.Shown[0].Text.find("kann nicht geöffnet werden"), std::string::npos);
}

// Users' tools and the tests find the window's widgets by their object names, so no two of
// its objects share one; the widgets the model file keeps carry theirs too. Qt names a few
// parts of its own widgets (the tab bar's scroll buttons, layouts, "qt_" parts).
TEST(FrameTest, EveryObjectNameBelongsToOneObject) {
    TForm1 window;
    std::map<QString, int> objects;
    for (const QObject* object : window.findChildren<QObject*>()) {
        const QString name = object->objectName();
        const bool qtsOwn = name.startsWith(QLatin1String("qt_")) || name.startsWith(QLatin1Char('_')) ||
                            qobject_cast<const QTabBar*>(object->parent()) != nullptr;
        if (!name.isEmpty() && !qtsOwn) ++objects[name];
    }
    for (const auto& [name, count] : objects) EXPECT_EQ(count, 1) << name.toStdString();
    EXPECT_EQ(objects.size(), 138u) << "every widget the window holds";
    EXPECT_EQ(window.findChild<QObject*>("PageControl1"), window.PageControl1);
    for (QToolButton* toggle : {window.ToolButton6, window.ToolButton4, window.ToolButton5, window.ToolButton11})
        EXPECT_EQ(window.findChild<QObject*>(toggle->objectName()), toggle) << toggle->objectName().toStdString();
}

} // namespace
} // namespace loopsmith
