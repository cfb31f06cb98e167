// The family settings as the built library applies them: an INI file in a configuration
// folder of the test's own, read when the library is loaded, must reach the curve export.
#include "simhost/BlockInstance.h"
#include "simhost/BlockLibrary.h"
#include "simhost/ExtendedBytes.h"
#include "tests/block/BlockWindowsOfProcess.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace loopsmith::test {
namespace {

// The configuration folder; made by main before Qt or the library look for settings.
QTemporaryDir* ConfigFolder = nullptr;

// Answers every modal window the export opens: the save dialog with the given path, a
// message box with OK; any other dialog (the project information) is counted and cancelled.
class TModalAnswers {
public:
    explicit TModalAnswers(QString path) : FPath(std::move(path)) {
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Answer(); });
        FTimer.start(20);
    }
    std::vector<QString> MessageTexts;
    int OtherDialogs = 0;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            MessageTexts.push_back(box->text());
            box->accept();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            const QFileInfo file(FPath);
            files->setDirectory(file.absolutePath());
            if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) name->setText(file.fileName());
            static_cast<QDialog*>(files)->accept(); // through the dialog's own checks
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            ++OtherDialogs;
            dialog->reject();
        }
    }

    QString FPath;
    QTimer FTimer;
};

std::vector<std::string> LinesOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    std::vector<std::string> lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) lines.push_back(line.chopped(line.endsWith('\r') ? 1 : 0).toStdString());
    return lines;
}

TEST(FamilySettingsOfTheLibrary, CurveExportFollowsTheSettingsFile) {
    const simhost::TBlockLibrary library(LOOPSMITH_LIBRARY_PATH);
    const std::vector<QWidget*> before = BlockWindowsOfProcess();
    simhost::TBlockInstance block(library, 0);
    QWidget* window = NewBlockWindow(before);
    // Three samples, so that there is a curve to export.
    block.InitSimulation(0.5L, simhost::EncodeInputVector(1.0L, 0.0L, 5.0L));
    block.Simulate(0.5L, 0.5L, simhost::EncodeInputVector(1.0L, 0.5L, 5.0L));
    block.Simulate(1.0L, 0.5L, simhost::EncodeInputVector(1.0L, 0.75L, 5.0L));
    block.EndSimulation();
    ASSERT_NE(window, nullptr);
    QToolButton* exportButton = nullptr;
    for (auto* button : window->findChildren<QToolButton*>())
        if (button->toolTip() == "Kurve speichern" || button->text() == "Kurve speichern") exportButton = button;
    ASSERT_NE(exportButton, nullptr);
    ASSERT_NE(exportButton->menu(), nullptr);

    const QString path = ConfigFolder->filePath("kurve.SIM");
    {
        TModalAnswers answers(path);
        exportButton->menu()->actions().at(1)->trigger(); // "Ausgangssignal original"
        EXPECT_EQ(answers.OtherDialogs, 0) << "Auto Info Save=0 asks for no project information";
        EXPECT_TRUE(answers.MessageTexts.empty());
    }
    const std::vector<std::string> lines = LinesOf(path);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[5], "! ");
    EXPECT_EQ(lines[6], "! Erika Muster");
    EXPECT_EQ(lines[7], "! Regelungstechnik");
}

} // namespace
} // namespace loopsmith::test

int main(int argc, char** argv) {
    QTemporaryDir folder;
    loopsmith::test::ConfigFolder = &folder;
    QDir(folder.path()).mkpath("Norvalt");
    QFile ini(folder.filePath("Norvalt/Zentrix 6.ini"));
    if (!ini.open(QIODevice::WriteOnly)) return 2;
    ini.write("[General Settings]\n"
              "Auto Info Save=0\n"
              "Default User=Erika Muster\n"
              "Default Department=Regelungstechnik\n");
    ini.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
