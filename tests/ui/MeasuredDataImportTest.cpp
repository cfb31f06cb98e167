// "Messdaten laden" in the window: the open dialog (a double here), the import dialog with
// its guesses and corrections on the offscreen platform, the record adopted as at the end of
// a run, the choices remembered, and bad files refused with the old record kept.
#include "common/ZXSimFile.h"
#include "ui/widgets/zxcomps.h"
#include "tests/common/CapturingServices.h"
#include "tests/common/StepTestLogs.h"
#include "tests/common/TestFiles.h"
#include "tests/ui/widgets/FakeSaveDialog.h"
#include "ui/LoopsmithFm.h"
#include "tests/ui/FormWidgets.h"
#include "ui/ClosedLoopDlg.h"
#include "ui/MeasuredDataImportDlg.h"
#include "ui/MeasuredDataOpenDialog.h"
#include "ui/SimImportDlg.h"
#include "io/CsvReader.h"
#include "ui/TPaintBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QFontMetrics>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace loopsmith {
namespace {

class FakeOpenDialog : public IOpenDialogService {
public:
    explicit FakeOpenDialog(std::vector<std::string> answer)
        : Answer(std::move(answer)), FPrevious(SetOpenDialogService(this)) {}
    ~FakeOpenDialog() override { SetOpenDialogService(FPrevious); }
    std::vector<std::string> Execute(QWidget*, const std::string& folder) override {
        Folders.push_back(folder);
        return Answer;
    }
    std::vector<std::string> Answer;
    std::vector<std::string> Folders;

private:
    IOpenDialogService* FPrevious;
};

// What the user does in the modal dialog that the next command opens, before it returns.
template <class Dialog>
void InNextDialog(std::function<void(Dialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

class MeasuredDataImportTest : public ::testing::Test {
protected:
    MeasuredDataImportTest() {
        // The remembered choices go to a settings file of this test only.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Folder.Path().string()));
    }
    ~MeasuredDataImportTest() override { qunsetenv("XDG_CONFIG_HOME"); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = Folder.Path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // A logger's file: semicolons, decimal commas, a header and a units row.
    std::string HeatingCsv(const std::string& name, int samples) {
        std::ostringstream text;
        text << "Zeit;Stellgröße;Temperatur\ns;%;°C\n";
        for (int k = 0; k < samples; ++k) {
            const double t = k * 0.5;
            std::string row = std::to_string(t) + ";" + (t < 5.0 ? "10" : "60") + ";" +
                              std::to_string(20.0 + (t > 5.0 ? 30.0 * (1.0 - std::exp(-(t - 5.0) / 20.0)) : 0.0));
            for (char& c : row)
                if (c == '.') c = ',';
            text << row << "\r\n";
        }
        return Write(name, text.str());
    }
    void RecordRun(int samples) {
        Window.InitSimulation();
        for (int k = 0; k < samples; ++k) Window.RecordSample(0.1L, 1.0L, static_cast<long double>(k));
        Window.EndSimulation();
    }

    zx::test::TempFolder Folder;
    zx::test::CapturingMessageBoxes Boxes;
    TForm1 Window;
    test::TFormWidgets Widgets{Window};
    TPageSignals& Signals = Window.PageModel().Signals();
};

TEST_F(MeasuredDataImportTest, ButtonSitsBeforeSaveCurveWithItsHint) {
    const QList<QAction*> actions = Widgets.ToolBar1->actions();
    const auto at = [&](QToolButton* button) {
        for (int i = 0; i < actions.size(); ++i)
            if (Widgets.ToolBar1->widgetForAction(actions[i]) == button) return i;
        return -1;
    };
    EXPECT_EQ(at(Widgets.MeasuredDataButton) + 1, at(Widgets.ToolButton1));
    EXPECT_EQ(Widgets.MeasuredDataButton->toolTip(), QStringLiteral("Messdaten laden"));
    EXPECT_FALSE(Widgets.MeasuredDataButton->isCheckable());
    EXPECT_FALSE(Widgets.MeasuredDataButton->icon().isNull());
}

TEST_F(MeasuredDataImportTest, DialogShowsItsGuessesAndTakesCorrections) {
    const std::string path = HeatingCsv("heizung.csv", 40);
    std::ifstream in(path, std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TMeasuredDataImportDlg dialog(QStringLiteral("heizung.csv"), sample, {}, nullptr);
    EXPECT_EQ(dialog.SeparatorBox->currentText(), QStringLiteral("Semikolon"));
    EXPECT_EQ(dialog.DecimalBox->currentText(), QStringLiteral("Komma"));
    EXPECT_EQ(dialog.HeaderLinesBox->value(), 2);
    EXPECT_EQ(dialog.TimeColumnBox->currentText(), QStringLiteral("1: Zeit"));
    EXPECT_EQ(dialog.InputColumnBox->currentText(), QStringLiteral("2: Stellgröße"));
    EXPECT_EQ(dialog.OutputColumnBox->currentText(), QStringLiteral("3: Temperatur"));
    ASSERT_EQ(dialog.PreviewTable->columnCount(), 3);
    EXPECT_EQ(dialog.PreviewTable->item(0, 2)->text(), QStringLiteral("Temperatur"));
    EXPECT_EQ(dialog.PreviewTable->item(2, 0)->text(), QStringLiteral("0,000000"));
    EXPECT_EQ(dialog.PreviewTable->verticalHeaderItem(2)->text(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());

    // The input is not logged after all: the columns are named in the choices.
    dialog.InputColumnBox->setCurrentIndex(0);
    TCsvOptions options = dialog.Options();
    EXPECT_EQ(options.TimeColumn, "Zeit");
    EXPECT_EQ(options.InputColumn, std::string(NoColumn));
    EXPECT_EQ(options.OutputColumn, "Temperatur");
    EXPECT_EQ(options.Separator, ';');
    EXPECT_EQ(options.Decimal, ',');

    // A wrong separator cannot be confirmed, and says why; the right one can again.
    dialog.SeparatorBox->setCurrentText(QStringLiteral("Tabulator"));
    EXPECT_FALSE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
    EXPECT_FALSE(dialog.NotesLabel->text().isEmpty());
    dialog.SeparatorBox->setCurrentText(QStringLiteral("Semikolon"));
    EXPECT_TRUE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST_F(MeasuredDataImportTest, OkMakesTheFileTheRecordAsAtTheEndOfARun) {
    RecordRun(50);
    Widgets.Type1RB->setChecked(true);
    Widgets.KSEdit->SetValue(3.0L);
    Widgets.tStartEdit->SetValue(1.0L);
    const std::string path = HeatingCsv("heizung.csv", 600);
    FakeOpenDialog open({path});
    // Without the step finder, the import of before.
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) {
        dialog.StepSearchBox->setChecked(false);
        dialog.accept();
    });
    Widgets.MeasuredDataButton->click();

    ASSERT_EQ(Signals.TimeList.Count(), 600);
    EXPECT_FLOAT_EQ(Signals.TimeList.Value(599), 299.5f);
    EXPECT_FLOAT_EQ(Signals.InList.Value(20), 60.0f);
    EXPECT_FLOAT_EQ(Signals.OutList.Value(0), 20.0f);
    for (int i : {0, 300, 599}) EXPECT_EQ(Signals.OutNormList.Value(i), Signals.OutList.Value(i));
    EXPECT_EQ(Widgets.tStartEdit->text(), QStringLiteral("0"));
    // The last time, with the digits that its sample step of 0.5 needs.
    EXPECT_EQ(Widgets.tEndEdit->text(), QStringLiteral("299.5"));
    EXPECT_EQ(Widgets.InOffsetEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(Widgets.KSEdit->text(), QStringLiteral("0")) << "the analysis is reset";
    EXPECT_TRUE(Widgets.Type3RB->isChecked());
    EXPECT_EQ(Widgets.StatusPanel0->text(), QStringLiteral("Fertig."));
    EXPECT_EQ(Widgets.RecordSourcePanel->text(), QStringLiteral("heizung.csv: 600 Werte"));
    EXPECT_TRUE(Boxes.Shown.empty());
    // The next run's recording is no longer the file's.
    RecordRun(10);
    EXPECT_TRUE(Widgets.RecordSourcePanel->text().isEmpty());
}

TEST_F(MeasuredDataImportTest, TheDialogListsAndMarksTheStepsAndOffersThem) {
    std::ostringstream text;
    text << "t;u;y\n";
    for (int k = 0; k < 60; ++k) text << k << ";" << (k >= 30 ? 2 : k >= 8 ? 5 : 0) << ";" << 0.1 * k << "\n";
    TMeasuredDataImportDlg dialog(QStringLiteral("stufen.csv"), text.str(), {}, nullptr);
    EXPECT_TRUE(dialog.StepSearchBox->isChecked());
    ASSERT_EQ(dialog.StepChoiceBox->count(), 3);
    EXPECT_EQ(dialog.StepChoiceBox->itemText(0), QStringLiteral("größter Sprung"));
    EXPECT_EQ(dialog.StepChoiceBox->itemText(1), QStringLiteral("1. Sprung 0 → 5 bei t = 8"));
    EXPECT_EQ(dialog.StepChoiceBox->itemText(2), QStringLiteral("2. Sprung 5 → 2 bei t = 30"));
    EXPECT_EQ(
        dialog.StepsLabel->text(),
        QStringLiteral("Im Anfang der Datei: 1. Sprung 0 → 5 bei t = 8; 2. Sprung 5 → 2 bei t = 30; größter: 1."));
    EXPECT_TRUE(dialog.NotesLabel->text().startsWith(QStringLiteral("Eingang: u (Sprung 0 → 5 bei t = 8); Ausgang: y")))
        << dialog.NotesLabel->text().toStdString();
    // The line of the step in the preview is marked, the line before it is not.
    EXPECT_NE(dialog.PreviewTable->item(9, 1)->background(), dialog.PreviewTable->item(8, 1)->background());
    EXPECT_FALSE(dialog.Normalisation().StepChoice.has_value());
    dialog.StepChoiceBox->setCurrentIndex(2);
    EXPECT_EQ(dialog.Normalisation().StepChoice, std::optional<std::size_t>(1));
    dialog.StepSearchBox->setChecked(false);
    EXPECT_FALSE(dialog.StepChoiceBox->isEnabled());
    EXPECT_FALSE(dialog.Normalisation().SearchStep);
}

// On "OK" with the step finder: cursor 1 on the step, cursor 2 at the window's end, the four
// parameters set as their "Norm." buttons set them, and the status bar says so.
TEST_F(MeasuredDataImportTest, OkNormalisesAtTheStepFound) {
    FakeOpenDialog open({HeatingCsv("heizung.csv", 600)});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
    Widgets.MeasuredDataButton->click();

    ASSERT_EQ(Signals.TimeList.Count(), 600);
    EXPECT_EQ(Widgets.tStartEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(Widgets.tEndEdit->text(), QStringLiteral("299.5"));
    EXPECT_EQ(Widgets.InOffsetEdit->text(), QStringLiteral("10"));
    EXPECT_EQ(Widgets.OutOffsetEdit->text(), QStringLiteral("20"));
    EXPECT_FLOAT_EQ(Signals.TimeNormList.Value(0), 0.0f);
    EXPECT_FLOAT_EQ(Signals.InNormList.Value(0), 50.0f);
    EXPECT_EQ(Window.PageModel().Views.Cursor1Time, 5.0f);
    EXPECT_EQ(Window.PageModel().Views.Cursor2Time, 299.5f);
    EXPECT_TRUE(Widgets.StatusPanel0->text().startsWith(
        QStringLiteral("Normiert am Sprung 10 → 60 bei t = 5 s, Fenster bis 299.5 s")))
        << Widgets.StatusPanel0->text().toStdString();
}

// Beside the type buttons the models' type is proposed; the buttons stay as they are.
TEST_F(MeasuredDataImportTest, TheModelsProposeATypeBesideTheButtons) {
    FakeOpenDialog open({Write("fuellstand.csv", test::IntegratingLevelLog().Text)});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
    Widgets.MeasuredDataButton->click();
    EXPECT_TRUE(Widgets.TypeProposalLabel->text().startsWith(QStringLiteral("Vorschlag: ohne Ausgleich (Modell I-")))
        << Widgets.TypeProposalLabel->text().toStdString();
    EXPECT_TRUE(Widgets.Type3RB->isChecked());
    Widgets.Type1RB->setChecked(true);
    Widgets.Button1->click();
    EXPECT_TRUE(Widgets.TypeProposalLabel->text().startsWith(QStringLiteral("Vorschlag: ohne Ausgleich")));
    EXPECT_FALSE(Widgets.Type2RB->isChecked());

    // Where the detection and the models agree, nothing is proposed.
    FakeOpenDialog lab({Write("labor.csv", test::LabExportLog().Text)});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
    Widgets.MeasuredDataButton->click();
    Widgets.Button1->click();
    EXPECT_TRUE(Widgets.Type1RB->isChecked());
    EXPECT_TRUE(Widgets.TypeProposalLabel->text().isEmpty()) << Widgets.TypeProposalLabel->text().toStdString();
}

// The fields of a reverse-acting process hold the mirrored output's gains, which the rules
// read; the window says beside them which signs the process and its controller have.
TEST_F(MeasuredDataImportTest, AReverseActingProcessShowsItsSignsBesideTheFields) {
    FakeOpenDialog open({Write("kuehler.csv", test::ReverseCoolerLog().Text)});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
    Widgets.MeasuredDataButton->click();
    Widgets.Type1RB->click();
    Widgets.Button8->click();
    ASSERT_FALSE(Widgets.ReverseGainLabel->isHidden());
    EXPECT_GT(Widgets.KSEdit->Value(), 0.0L);
    EXPECT_TRUE(Widgets.ReverseGainLabel->text().endsWith(QStringLiteral("KS = -") + Widgets.KSEdit->text().trimmed()))
        << Widgets.ReverseGainLabel->text().toStdString();
    for (QPushButton* button : {Widgets.Button9, Widgets.Button10, Widgets.Button15, Widgets.Button11}) button->click();
    Widgets.Method2RB->click();
    Widgets.PIControllerRB->click();
    Widgets.Button13->click();
    ASSERT_GT(Widgets.KREdit->Value(), 0.0L);
    EXPECT_FALSE(Widgets.ReverseControllerLabel->isHidden());
    EXPECT_TRUE(
        Widgets.ReverseControllerLabel->text().contains(QStringLiteral("KR = -") + Widgets.KREdit->text().trimmed()))
        << Widgets.ReverseControllerLabel->text().toStdString();
    // So does the closed-loop check, whose loops are those of the mirrored output.
    bool reverseShown = false;
    InNextDialog<TClosedLoopDialog>([&](TClosedLoopDialog& dialog) {
        reverseShown = !dialog.ReverseActingLabel->isHidden();
        dialog.reject();
    });
    Widgets.ClosedLoopButton->click();
    EXPECT_TRUE(reverseShown);
    // The clipboard and the report give the signs as the labels do.
    zx::test::CapturingClipboard clipboard;
    Widgets.Button14->click();
    const QStringList lines = QString::fromStdString(clipboard.Content).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[3].trimmed(), QStringLiteral("-") + Widgets.KREdit->text().trimmed()) << clipboard.Content;
    const std::string report = Write("bericht.html", "");
    std::filesystem::remove(report);
    {
        zx::test::FakeSaveDialog save(report);
        Widgets.ReportButton->click();
    }
    const std::string html = zx::test::ReadFileBytes(report);
    EXPECT_NE(html.find("KR = -" + Widgets.KREdit->text().trimmed().toStdString()), std::string::npos);
    EXPECT_NE(html.find("<td>KS</td><td class=\"number\">-" + Widgets.KSEdit->text().trimmed().toStdString()),
              std::string::npos);

    // A process that acts the usual way has neither.
    FakeOpenDialog lab({Write("labor.csv", test::LabExportLog().Text)});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
    Widgets.MeasuredDataButton->click();
    EXPECT_TRUE(Widgets.ReverseGainLabel->isHidden());
    EXPECT_TRUE(Widgets.ReverseControllerLabel->isHidden());
}

// "Sprung suchen" on the original signals finds the step of a run's record as of a measured one.
TEST_F(MeasuredDataImportTest, FindStepNormalisesTheRecordOfARun) {
    const auto& actions = Widgets.PaintBox1->MenuActions();
    ASSERT_NE(std::find(actions.begin(), actions.end(), Widgets.FindStepAction), actions.end());
    EXPECT_EQ(Widgets.FindStepAction->text(), QStringLiteral("Sprung suchen"));
    Window.InitSimulation();
    double y = 3.0;
    for (int k = 0; k < 200; ++k) {
        const double u = k >= 50 ? 4.0 : 1.0;
        y += 0.1 * (3.0 + 2.0 * (u - 1.0) - y);
        Window.RecordSample(0.1L, u, y);
    }
    Window.EndSimulation();
    Widgets.FindStepAction->trigger();
    EXPECT_EQ(Widgets.tStartEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(Widgets.InOffsetEdit->text(), QStringLiteral("1"));
    EXPECT_EQ(Widgets.OutOffsetEdit->text(), QStringLiteral("3"));
    EXPECT_FLOAT_EQ(Signals.InNormList.Value(0), 3.0f);
    EXPECT_EQ(Window.PageModel().Views.Cursor1Time, 5.0f);
    EXPECT_TRUE(Widgets.StatusPanel0->text().startsWith(QStringLiteral("Normiert am Sprung 1 → 4 bei t = 5 s")))
        << Widgets.StatusPanel0->text().toStdString();
}

TEST_F(MeasuredDataImportTest, TheChoiceIsRememberedForTheNextImport) {
    const std::string path = HeatingCsv("heizung.csv", 100);
    FakeOpenDialog open({path});
    // The user takes the input column as the output.
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) {
        dialog.OutputColumnBox->setCurrentIndex(dialog.OutputColumnBox->findText(QStringLiteral("2: Stellgröße")));
        dialog.InputColumnBox->setCurrentIndex(0);
        dialog.accept();
    });
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Signals.OutList.Count(), 100);
    EXPECT_FLOAT_EQ(Signals.OutList.Value(99), 60.0f);
    EXPECT_FLOAT_EQ(Signals.InList.Value(99), 0.0f);

    QString output, input;
    InNextDialog<TMeasuredDataImportDlg>([&](auto& dialog) {
        output = dialog.OutputColumnBox->currentText();
        input = dialog.InputColumnBox->currentText();
        dialog.reject();
    });
    Widgets.MeasuredDataButton->click();
    EXPECT_EQ(output, QStringLiteral("2: Stellgröße"));
    EXPECT_EQ(input, QStringLiteral("- (keines)"));
    EXPECT_EQ(open.Folders.back(), Folder.Path().string()) << "the open dialog starts where the last file was";
    // The block's own settings file; the family's is never written.
    EXPECT_TRUE(std::filesystem::exists(Folder.Path() / "Loopsmith" / "Messdaten.ini"));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "Norvalt"));
}

TEST_F(MeasuredDataImportTest, AFailedImportLeavesTheRememberedChoiceAsItWas) {
    FakeOpenDialog good({HeatingCsv("heizung.csv", 100)});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Signals.TimeList.Count(), 100);

    // The user takes the input as the time, which decreases, so the file is refused.
    Boxes.Shown.clear();
    FakeOpenDialog bad({Write("fallend.csv", "Zeit;Stellgröße;Temperatur\n0;9;20\n1;8;21\n2;7;22\n")});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) {
        dialog.TimeColumnBox->setCurrentIndex(dialog.TimeColumnBox->findText(QStringLiteral("2: Stellgröße")));
        dialog.InputColumnBox->setCurrentIndex(0);
        dialog.accept();
    });
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Signals.TimeList.Count(), 100);

    const TCsvOptions remembered = LoadImportChoices();
    EXPECT_EQ(remembered.TimeColumn, "Zeit");
    EXPECT_EQ(remembered.InputColumn, "Stellgröße");
    EXPECT_EQ(remembered.Separator, ';');
    EXPECT_EQ(remembered.Decimal, ',');
}

// A logger's long preamble: the box takes every header line the guess finds, and the
// preview ends with the names and the first data lines.
TEST_F(MeasuredDataImportTest, ManyHeaderLinesAreTakenAsTheGuessFindsThem) {
    std::string sample;
    for (int k = 1; k < 30; ++k) sample += "Kommentar " + std::to_string(k) + "\n";
    sample += "Zeit;Stellgröße;Temperatur\n";
    for (int k = 0; k < 20; ++k)
        sample += std::to_string(k) + ";" + (k < 5 ? "0" : "50") + ";" + std::to_string(20 + k) + "\n";
    TMeasuredDataImportDlg dialog(QStringLiteral("lang.csv"), sample, {}, nullptr);
    EXPECT_EQ(dialog.HeaderLinesBox->value(), 30);
    EXPECT_EQ(dialog.TimeColumnBox->currentText(), QStringLiteral("1: Zeit"));
    ASSERT_TRUE(dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled()) << dialog.NotesLabel->text().toStdString();
    const TCsvOptions options = dialog.Options();
    EXPECT_EQ(options.HeaderLines, 30);
    const TMeasuredDataResult read = ReadCsvText(sample, options);
    ASSERT_TRUE(read.Ok()) << read.Error.Text;
    EXPECT_EQ(read.Data.Time.size(), 20u);
    // The preview shows the names row and data lines, not the preamble alone.
    const int rows = dialog.PreviewTable->rowCount();
    ASSERT_GT(rows, 5);
    EXPECT_EQ(dialog.PreviewTable->verticalHeaderItem(rows - 1)->text(), QStringLiteral("35"));
    EXPECT_EQ(dialog.PreviewTable->item(rows - 6, 0)->text(), QStringLiteral("Zeit"));
    EXPECT_EQ(dialog.PreviewTable->item(rows - 6, 0)->foreground().color(), QColor(Qt::gray));
    EXPECT_NE(dialog.PreviewTable->item(rows - 5, 0)->foreground().color(), QColor(Qt::gray));
}

// The header lines chosen for one file are offered again for a file of the same columns,
// never for a file of another layout: a file without a header keeps its first rows.
TEST_F(MeasuredDataImportTest, TheHeaderLinesAreRememberedForFilesOfTheSameColumns) {
    FakeOpenDialog first({HeatingCsv("heizung.csv", 100)});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) {
        dialog.HeaderLinesBox->setValue(3);
        dialog.accept();
    });
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Signals.TimeList.Count(), 99);

    int offered = -1;
    FakeOpenDialog plain({Write("ohne_kopf.csv", "0;10;20\n1;10;20\n2;60;21\n3;60;22\n")});
    InNextDialog<TMeasuredDataImportDlg>([&](auto& dialog) {
        offered = dialog.HeaderLinesBox->value();
        dialog.accept();
    });
    Widgets.MeasuredDataButton->click();
    EXPECT_EQ(offered, 0);
    EXPECT_EQ(Signals.TimeList.Count(), 4);

    FakeOpenDialog again({HeatingCsv("heizung2.csv", 50)});
    InNextDialog<TMeasuredDataImportDlg>([&](auto& dialog) {
        offered = dialog.HeaderLinesBox->value();
        dialog.reject();
    });
    Widgets.MeasuredDataButton->click();
    EXPECT_EQ(offered, 3);
}

// Time stamps are shown whole in the preview.
TEST_F(MeasuredDataImportTest, ThePreviewShowsTimeStampsWhole) {
    const std::string stamp = "2026-12-01T20:00:00.000";
    const std::string sample = "Zeitstempel;u;y\n" + stamp + ";0;20\n2026-12-01T20:00:01.000;1;21\n";
    TMeasuredDataImportDlg dialog(QStringLiteral("iso.csv"), sample, {}, nullptr);
    const QFontMetrics metrics(dialog.PreviewTable->font());
    EXPECT_GE(dialog.PreviewTable->columnWidth(0), metrics.horizontalAdvance(QString::fromStdString(stamp)));
    EXPECT_GE(dialog.PreviewTable->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("1: Zeitstempel")));
}

TEST_F(MeasuredDataImportTest, BadFilesAreRefusedInGermanAndTheRecordStays) {
    RecordRun(50);
    struct TCase {
        std::string Name, Text, Message;
    };
    const TCase cases[] = {
        {"rueckwaerts.csv", "t,u,y\n0,0,0\n1,1,1\n0.5,1,2\n", "Zeile 4"},
        {"kaputt.csv", "t,u,y\n0,0,0\n1,1,zwei\n", "Zeile 3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Boxes.Shown.clear();
        FakeOpenDialog open({Write(c.Name, c.Text)});
        InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
        Widgets.MeasuredDataButton->click();
        ASSERT_EQ(Boxes.Shown.size(), 1u);
        EXPECT_EQ(Boxes.Shown[0].Text.rfind("Die Messdaten konnten nicht geladen werden.\n", 0), 0u);
        EXPECT_NE(Boxes.Shown[0].Text.find(c.Message), std::string::npos) << Boxes.Shown[0].Text;
        EXPECT_EQ(Signals.TimeList.Count(), 50);
        EXPECT_EQ(Signals.TimeNormList.Count(), 50);
    }
    Boxes.Shown.clear();
    FakeOpenDialog missing({(Folder.Path() / "fehlt.csv").string()});
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Signals.TimeList.Count(), 50);
    Boxes.Shown.clear();
    FakeOpenDialog tooMany({Write("a.csv", "1"), Write("b.csv", "2")});
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Text, "Bitte eine CSV- oder Textdatei wählen, oder eine oder zwei SIM-Dateien.");
}

TEST_F(MeasuredDataImportTest, MergedRowsAreReportedAfterLoading) {
    FakeOpenDialog open({Write("sprung.csv", "t,u,y\n0,0,0\n1,0,0\n1,1,0\n2,1,0.5\n")});
    InNextDialog<TMeasuredDataImportDlg>([](auto& dialog) { dialog.accept(); });
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Signals.TimeList.Count(), 3);
    EXPECT_FLOAT_EQ(Signals.InList.Value(1), 1.0f) << "the later row of a time wins";
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Icon, zx::TMsgIcon::Information);
    EXPECT_NE(Boxes.Shown[0].Text.find("1 Zeile"), std::string::npos) << Boxes.Shown[0].Text;
    EXPECT_EQ(Widgets.RecordSourcePanel->text(), QStringLiteral("sprung.csv: 3 Werte"));
}

TEST_F(MeasuredDataImportTest, TwoSimFilesLoadAsInputAndOutput) {
    const std::vector<float> times{0.0f, 0.5f, 1.0f, 1.5f}, input{0.0f, 1.0f, 1.0f, 1.0f},
        output{0.0f, 0.2f, 0.5f, 0.7f};
    const zx::TProjectInfo info;
    const std::filesystem::path in = Folder.Path() / "ein.sim", out = Folder.Path() / "aus.sim";
    ASSERT_TRUE(zx::WriteSimFile(in, info, times, input).Written);
    ASSERT_TRUE(zx::WriteSimFile(out, info, times, output).Written);
    FakeOpenDialog open({in.string(), out.string()});
    InNextDialog<TSimImportDlg>([](auto& dialog) {
        EXPECT_EQ(dialog.InputBox->currentText(), QStringLiteral("ein.sim"));
        EXPECT_EQ(dialog.OutputBox->currentText(), QStringLiteral("aus.sim"));
        dialog.accept();
    });
    Widgets.MeasuredDataButton->click();
    ASSERT_EQ(Signals.TimeList.Count(), 4);
    EXPECT_FLOAT_EQ(Signals.InList.Value(1), 1.0f);
    EXPECT_FLOAT_EQ(Signals.OutList.Value(3), 0.7f);
    EXPECT_EQ(Widgets.RecordSourcePanel->text(), QStringLiteral("ein.sim + aus.sim: 4 Werte"));

    // Both signals from one file cannot be confirmed.
    TSimImportDlg same({in.string(), out.string()}, nullptr);
    same.OutputBox->setCurrentIndex(same.InputBox->currentIndex());
    EXPECT_FALSE(same.Buttons->button(QDialogButtonBox::Ok)->isEnabled());
}

} // namespace
} // namespace loopsmith
