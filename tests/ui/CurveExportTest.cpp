// The curve export through the window: each item of "Kurve speichern" writes its pair of
// lists, with the project information of the options or of the dialog, and nothing is
// written without data or after a cancel.
#include "ui/LoopsmithFm.h"

#include "common/ZXConfig.h"
#include "ui/widgets/ZXProjInfoDlg.h"
#include "tests/common/CapturingServices.h"
#include "tests/ui/widgets/FakeSaveDialog.h"
#include "tests/common/TestFiles.h"
#include "tests/ui/FormWidgets.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace loopsmith {
namespace {

namespace fs = std::filesystem;

// Watches for the project information dialog while it lives: action runs on it as soon as
// it is open, and it is closed in the end, so that no test ever waits for a user.
class ProjectInfoDialogWatch {
public:
    explicit ProjectInfoDialogWatch(std::function<void(zx::TProjectInfoDialog*)> action = {})
        : FAction(std::move(action)) {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            ++Opened;
            if (auto* dialog = dynamic_cast<zx::TProjectInfoDialog*>(modal); dialog && FAction) FAction(dialog);
            if (modal->isVisible()) modal->close();
        });
        FTimer.start();
    }

    int Opened = 0;

private:
    std::function<void(zx::TProjectInfoDialog*)> FAction;
    QTimer FTimer;
};

class CurveExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        SavedOptions = zx::ZXOptions;
        zx::ZXOptions.AutoInfoSave = false;
        zx::ZXOptions.DefaultUser = "Hans M\xC3\xBCller";
        zx::ZXOptions.DefaultDepartment = "Versuchsfeld";
    }
    void TearDown() override { zx::ZXOptions = SavedOptions; }

    // Three recorded samples and two normalised ones, every value distinct.
    void FillSignals() {
        for (float v : {0.0f, 0.5f, 1.0f}) Signals.TimeList.Add(v);
        for (float v : {0.0f, 0.0f, 1.0f}) Signals.InList.Add(v);
        for (float v : {0.1f, 0.25f, -7.25f}) Signals.OutList.Add(v);
        for (float v : {0.5f, 1.0f}) Signals.TimeNormList.Add(v);
        for (float v : {-1.0f, 2.0f}) Signals.InNormList.Add(v);
        for (float v : {1.5f, -0.0f}) Signals.OutNormList.Add(v);
    }

    fs::path Target() const { return Folder / "kurve.SIM"; }

    static constexpr const char* DefaultHeader =
        "! \r\n! \r\n! \r\n! \r\n! \r\n! \r\n! Hans M\xFCller\r\n! Versuchsfeld\r\n";

    TForm1 Window;
    test::TFormWidgets Widgets{Window};
    TPageSignals& Signals = Window.PageModel().Signals();
    zx::test::TempFolder Temp;
    const fs::path& Folder = Temp.Path();
    zx::TZXOptions SavedOptions;
    zx::test::CapturingMessageBoxes Boxes;
};

TEST_F(CurveExportTest, MenuHoldsTheFourItems) {
    const QList<QAction*> items = Widgets.PopupMenu1->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], Widgets.Eingangssignaloriginal1);
    EXPECT_EQ(items[1], Widgets.Ausgangssignaloriginal1);
    EXPECT_EQ(items[2], Widgets.Eingangssignalnormiert1);
    EXPECT_EQ(items[3], Widgets.Ausgangssignalnormiert1);
    EXPECT_EQ(items[0]->text(), "Eingangssignal original");
    EXPECT_EQ(items[1]->text(), "Ausgangssignal original");
    EXPECT_EQ(items[2]->text(), "Eingangssignal normiert");
    EXPECT_EQ(items[3]->text(), "Ausgangssignal normiert");
}

// The button's main part does nothing of its own: a click anywhere on it opens the menu.
TEST_F(CurveExportTest, AClickOnTheButtonsMainPartOpensTheMenu) {
    Window.show();
    QApplication::processEvents();
    QToolButton* button = Widgets.ToolButton1;
    bool menuOpened = false;
    QTimer::singleShot(0, [&] {
        menuOpened = Widgets.PopupMenu1->isVisible();
        Widgets.PopupMenu1->close();
    });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    // Without a menu the click returns at once; the check runs here then.
    QTest::qWait(20);
    EXPECT_TRUE(menuOpened);
}

TEST_F(CurveExportTest, EachItemWritesItsLists) {
    FillSignals();
    const struct {
        QAction* Item;
        std::string Data;
    } cases[] = {
        {Widgets.Eingangssignaloriginal1, " 0.00000000000000E+0000  0.00000000000000E+0000\r\n"
                                          " 5.00000000000000E-0001  0.00000000000000E+0000\r\n"
                                          " 1.00000000000000E+0000  1.00000000000000E+0000\r\n"},
        {Widgets.Ausgangssignaloriginal1, " 0.00000000000000E+0000  1.00000001490116E-0001\r\n"
                                          " 5.00000000000000E-0001  2.50000000000000E-0001\r\n"
                                          " 1.00000000000000E+0000 -7.25000000000000E+0000\r\n"},
        {Widgets.Eingangssignalnormiert1, " 5.00000000000000E-0001 -1.00000000000000E+0000\r\n"
                                          " 1.00000000000000E+0000  2.00000000000000E+0000\r\n"},
        {Widgets.Ausgangssignalnormiert1, " 5.00000000000000E-0001  1.50000000000000E+0000\r\n"
                                          " 1.00000000000000E+0000 -0.00000000000000E+0000\r\n"},
    };
    zx::test::FakeSaveDialog saveDialog(Target().string());
    for (const auto& c : cases) {
        const ProjectInfoDialogWatch watch;
        c.Item->trigger();
        EXPECT_EQ(watch.Opened, 0) << "Auto Info Save is off";
        EXPECT_EQ(zx::test::ReadFileBytes(Target()), DefaultHeader + c.Data) << c.Item->text().toStdString();
    }
    // Every export starts with "*.SIM", not with the previous choice.
    ASSERT_EQ(saveDialog.Requests.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(saveDialog.Requests[i].FileName, "*.SIM");
        EXPECT_EQ(saveDialog.Owners[i], &Window);
    }
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(CurveExportTest, ProjectInformationFromTheDialogGoesIntoTheHeader) {
    zx::ZXOptions.AutoInfoSave = true;
    FillSignals();
    zx::test::FakeSaveDialog saveDialog(Target().string());
    {
        const ProjectInfoDialogWatch watch([](zx::TProjectInfoDialog* dialog) {
            EXPECT_EQ(dialog->Edit2->text(), QString::fromUtf8("Hans Müller"));
            dialog->Edit1->setText("Ofen 3");
            dialog->Memo1->setPlainText("Sprung von 0 auf 1\n\nzweiter Versuch");
            dialog->OKButton->click();
        });
        Widgets.Eingangssignalnormiert1->trigger();
        EXPECT_EQ(watch.Opened, 1);
    }
    EXPECT_EQ(zx::test::ReadFileBytes(Target()),
              "! Sprung von 0 auf 1\r\n! \r\n! zweiter Versuch\r\n! \r\n! \r\n! Ofen 3\r\n! Hans M\xFCller\r\n"
              "! Versuchsfeld\r\n"
              " 5.00000000000000E-0001 -1.00000000000000E+0000\r\n"
              " 1.00000000000000E+0000  2.00000000000000E+0000\r\n");

    // The next export starts from the options again, and "Abbrechen" still writes the file.
    {
        const ProjectInfoDialogWatch watch([](zx::TProjectInfoDialog* dialog) {
            EXPECT_EQ(dialog->Edit1->text(), "");
            EXPECT_EQ(dialog->Memo1->toPlainText(), "\n\n\n\n");
            dialog->Edit1->setText("verworfen");
            dialog->CancelButton->click();
        });
        Widgets.Eingangssignalnormiert1->trigger();
        EXPECT_EQ(watch.Opened, 1);
    }
    EXPECT_EQ(zx::test::ReadFileBytes(Target()), std::string(DefaultHeader) +
                                                     " 5.00000000000000E-0001 -1.00000000000000E+0000\r\n"
                                                     " 1.00000000000000E+0000  2.00000000000000E+0000\r\n");
}

TEST_F(CurveExportTest, WithoutDataOnlyTheMessageIsShown) {
    zx::test::FakeSaveDialog saveDialog(Target().string());
    Widgets.Ausgangssignaloriginal1->trigger();
    // A recording whose normalised window holds no sample has nothing to export either.
    for (float v : {0.0f, 1.0f}) {
        Signals.TimeList.Add(v);
        Signals.InList.Add(v);
        Signals.OutList.Add(v);
    }
    Widgets.Ausgangssignalnormiert1->trigger();

    ASSERT_EQ(Boxes.Shown.size(), 2u);
    for (const zx::TMessageBoxRequest& box : Boxes.Shown) {
        EXPECT_EQ(box.Text, "Es liegen keine Daten vor.");
        EXPECT_EQ(box.Icon, zx::TMsgIcon::Error);
        EXPECT_EQ(box.Owner, &Window);
    }
    EXPECT_TRUE(saveDialog.Requests.empty());
    EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(CurveExportTest, CancelWritesNothing) {
    zx::ZXOptions.AutoInfoSave = true;
    FillSignals();
    zx::test::FakeSaveDialog saveDialog(std::nullopt);
    const ProjectInfoDialogWatch watch;
    Widgets.Eingangssignaloriginal1->trigger();
    EXPECT_EQ(saveDialog.Requests.size(), 1u);
    EXPECT_EQ(watch.Opened, 0);
    EXPECT_TRUE(fs::is_empty(Folder));
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(CurveExportTest, FileThatCannotBeWrittenIsReported) {
    FillSignals();
    const fs::path missing = Folder / "fehlt" / "kurve.SIM";
    zx::test::FakeSaveDialog saveDialog(missing.string());
    Widgets.Ausgangssignaloriginal1->trigger();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Die Datei \"" + missing.string() + "\" kann nicht geschrieben werden: Der Ordner existiert nicht.");
    EXPECT_EQ(Boxes.Shown[0].Icon, zx::TMsgIcon::Error);
    EXPECT_TRUE(fs::is_empty(Folder));
}

} // namespace
} // namespace loopsmith
