// The save dialog TZXSaveDialog (filter, extension, existing folder, overwrite question)
// and SaveSimFile's dialog request, failure report and cancel.
#include "ui/widgets/ZXFileDlg.h"

#include "common/ZXConfig.h"
#include "common/ZXSimFile.h"
#include "common/ZXString.h"
#include "tests/common/CapturingServices.h"
#include "tests/ui/widgets/FakeSaveDialog.h"
#include "tests/common/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace zx {
namespace {

namespace fs = std::filesystem;

// Runs action on the message box as soon as it is open; whatever opened is closed in the
// end, so that a failing test never waits for a user.
void OnNextMessageBox(std::function<void(QMessageBox*)> action) {
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box)
            action(box);
        else
            ADD_FAILURE() << "no message box opened";
        if (modal && modal->isVisible()) modal->close();
    });
}

class ZXFileDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        Times.Add(0.0f);
        Times.Add(0.5f);
        Values.Add(1.0f);
        Values.Add(2.0f);
        SavedOptions = ZXOptions;
        ZXOptions.AutoInfoSave = false;
    }
    void TearDown() override {
        ZXOptions = SavedOptions;
        SetStringCatalogue(std::nullopt);
    }

    static QLineEdit* NameField(TZXSaveDialog& dialog) { return dialog.findChild<QLineEdit*>("fileNameEdit"); }

    test::TempFolder Temp;
    const fs::path& Folder = Temp.Path();
    TSingleList Times, Values;
    TZXOptions SavedOptions;
    test::CapturingMessageBoxes Boxes;
};

// A label with an accelerator needs a field to focus; without one Qt shows the "&".
TEST_F(ZXFileDlgTest, LabelsShowNoAmpersand) {
    TZXSaveDialog dialog(nullptr);
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text().contains('&')) { EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString(); }
    }
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), "Speichern in:");
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName), "Datei&name:");
    EXPECT_EQ(dialog.labelText(QFileDialog::FileType), "Dateityp:");
}

TEST_F(ZXFileDlgTest, FilterShowsTheDescriptionAndMatchesThePattern) {
    TZXSaveDialog dialog(nullptr);
    dialog.SetFilter("Simulationsdaten (*.sim)", "*.SIM");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Simulationsdaten (*.sim) (*.SIM)"});
    EXPECT_EQ(dialog.defaultSuffix(), "SIM");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), "Simulationsdaten (*.sim)");
}

TEST_F(ZXFileDlgTest, WildcardNameOnlyFilters) {
    TZXSaveDialog dialog(nullptr);
    dialog.setDirectory(QString::fromStdString(Folder.string()));
    dialog.SetFileName("*.SIM");
    EXPECT_EQ(NameField(dialog)->text(), "");
    dialog.SetFileName((Folder / "alt.SIM").string());
    EXPECT_EQ(NameField(dialog)->text(), "alt.SIM");
}

TEST_F(ZXFileDlgTest, NameWithoutExtensionGetsTheFiltersExtension) {
    TZXSaveDialog dialog(nullptr);
    dialog.SetFilter("Simulationsdaten (*.sim)", "*.SIM");
    dialog.setDirectory(QString::fromStdString(Folder.string()));
    NameField(dialog)->setText("messung");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList{QString::fromStdString((Folder / "messung.SIM").string())});
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(ZXFileDlgTest, FolderMustExist) {
    TZXSaveDialog dialog(nullptr);
    dialog.setDirectory(QString::fromStdString(Folder.string()));
    NameField(dialog)->setText("fehlt/kurve.SIM");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Der Ordner \"" + (Folder / "fehlt").string() + "\" existiert nicht.");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Warning);
}

TEST_F(ZXFileDlgTest, OverwritingAnExistingFileNeedsAYes) {
    const fs::path existing = Folder / "kurve.SIM";
    std::ofstream(existing) << "alt";
    TZXSaveDialog dialog(nullptr);
    dialog.setDirectory(QString::fromStdString(Folder.string()));
    NameField(dialog)->setText("kurve.SIM");

    OnNextMessageBox([&](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(),
                  "Die Datei \"" + existing.string() + "\" ist bereits vorhanden.\nSoll sie ersetzt werden?");
        box->button(QMessageBox::No)->click();
    });
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    OnNextMessageBox([](QMessageBox* box) {
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), "&Ja");
        box->button(QMessageBox::Yes)->click();
    });
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(test::ReadFileBytes(existing), "alt");
}

TEST_F(ZXFileDlgTest, DialogRequestCarriesNameAndFilterFromTheCatalogue) {
    test::FakeSaveDialog saveDialog((Folder / "a.SIM").string());
    TProjectInfo info;
    std::string fileName = "*.SIM";

    EXPECT_TRUE(SaveSimFile(nullptr, Times, Values, true, info, fileName));
    SetStringCatalogue(TStringCatalogue::Parse("1494\tSimulationsdaten\n"));
    EXPECT_TRUE(SaveSimFile(nullptr, Times, Values, true, info, fileName));

    ASSERT_EQ(saveDialog.Requests.size(), 2u);
    EXPECT_EQ(saveDialog.Requests[0].FileName, "*.SIM");
    EXPECT_EQ(saveDialog.Requests[0].FilterDescription, " (*.sim)");
    EXPECT_EQ(saveDialog.Requests[0].FilterPattern, "*.SIM");
    EXPECT_EQ(saveDialog.Requests[1].FileName, (Folder / "a.SIM").string());
    EXPECT_EQ(saveDialog.Requests[1].FilterDescription, "Simulationsdaten (*.sim)");
    EXPECT_EQ(fileName, (Folder / "a.SIM").string());
}

TEST_F(ZXFileDlgTest, CancelWritesNothingAndKeepsTheName) {
    test::FakeSaveDialog saveDialog(std::nullopt);
    TProjectInfo info;
    std::string fileName = "*.SIM";
    EXPECT_FALSE(SaveSimFile(nullptr, Times, Values, true, info, fileName));
    EXPECT_EQ(fileName, "*.SIM");
    EXPECT_TRUE(fs::is_empty(Folder));
    EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(ZXFileDlgTest, WithoutAskingWritesTheGivenFile) {
    test::FakeSaveDialog saveDialog(std::nullopt);
    TProjectInfo info;
    info.ProjectName = "P";
    std::string fileName = (Folder / "direkt.SIM").string();
    EXPECT_TRUE(SaveSimFile(nullptr, Times, Values, false, info, fileName));
    EXPECT_TRUE(saveDialog.Requests.empty());
    EXPECT_EQ(test::ReadFileBytes(fileName), SimHeader(info) + SimDataLine(0.0f, 1.0f) + SimDataLine(0.5f, 2.0f));
}

TEST_F(ZXFileDlgTest, FileThatCannotBeWrittenIsReported) {
    TProjectInfo info;
    std::string fileName = (Folder / "fehlt" / "kurve.SIM").string();
    EXPECT_FALSE(SaveSimFile(nullptr, Times, Values, false, info, fileName));
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text,
              "Die Datei \"" + fileName + "\" kann nicht geschrieben werden: Der Ordner existiert nicht.");
    EXPECT_EQ(Boxes.Shown[0].Caption, "Fehler");
    EXPECT_EQ(Boxes.Shown[0].Icon, TMsgIcon::Error);
    EXPECT_TRUE(fs::is_empty(Folder));
}

} // namespace
} // namespace zx
