// The window of loopsmith-host.
#include "simhost/HostWindow.h"

#include "simhost/BlockMessageRelay.h"
#include "simhost/BlockSettingsFile.h"
#include "simhost/ProcessRun.h"
#include "simhost/SimulationRun.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace simhost {
namespace {

const QString HostTitle = QStringLiteral("Loopsmith-Host");
// The block's window is a top-level widget of this process with the block's name as title.
const QString BlockWindowTitle = QStringLiteral("Loopsmith");

// The block's texts are 8-bit characters of a Western code page.
QString BlockText(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Number(long double value) {
    return QString::number(static_cast<double>(value), 'g', 6);
}

// "in einem Block", "von 2 Blöcken".
QString BlocksDative(std::size_t count) {
    return count == 1 ? QStringLiteral("einem Block") : QStringLiteral("%1 Blöcken").arg(count);
}

const QString BlockFileFilter = QStringLiteral("Blockdateien (*.blocks);;Alle Dateien (*)");

QWidget* FindBlockWindow(const QWidget* host) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != host && widget->windowTitle() == BlockWindowTitle) return widget;
    return nullptr;
}

} // namespace

THostWindow::THostWindow(const TBlockLibrary& library, bool batch) : FLibrary(library), FBatch(batch) {
    setWindowTitle(HostTitle);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* modelRow = new QHBoxLayout;
    modelRow->addWidget(new QLabel(QStringLiteral("Modell:")));
    FModelLabel = new QLabel(QStringLiteral("(keines geladen)"));
    modelRow->addWidget(FModelLabel, 1);
    auto* chooseButton = new QPushButton(QStringLiteral("Modell wählen …"));
    modelRow->addWidget(chooseButton);
    layout->addLayout(modelRow);

    const TBlockInfo& info = FLibrary.Info();
    QStringList inputs;
    for (const std::string& name : info.InputNames) inputs << BlockText(name);
    auto* libraryLabel = new QLabel(QStringLiteral("Block „%1“ aus %2\nEingänge %3: %4")
                                        .arg(BlockText(info.Name), QString::fromStdString(FLibrary.Path()),
                                             BlockText(info.InputLetters), inputs.join(QStringLiteral(", "))));
    libraryLabel->setWordWrap(true);
    layout->addWidget(libraryLabel);

    auto* blockRow = new QHBoxLayout;
    FBlockList = new QListWidget;
    blockRow->addWidget(FBlockList, 1);
    auto* buttons = new QVBoxLayout;
    auto* createButton = new QPushButton(QStringLiteral("Block anlegen"));
    FShowButton = new QPushButton(QStringLiteral("Block anzeigen"));
    FMinimiseButton = new QPushButton(QStringLiteral("Block minimieren"));
    FRemoveButton = new QPushButton(QStringLiteral("Block entfernen"));
    FSaveBlocksButton = new QPushButton(QStringLiteral("Blöcke speichern"));
    auto* loadBlocksButton = new QPushButton(QStringLiteral("Blöcke laden"));
    FSimulateButton = new QPushButton(QStringLiteral("Simulation starten"));
    for (QPushButton* button : {createButton, FShowButton, FMinimiseButton, FRemoveButton}) buttons->addWidget(button);
    buttons->addSpacing(12);
    for (QPushButton* button : {FSaveBlocksButton, loadBlocksButton}) buttons->addWidget(button);
    buttons->addStretch(1);
    buttons->addWidget(FSimulateButton);
    blockRow->addLayout(buttons);
    layout->addLayout(blockRow, 1);
    setCentralWidget(central);
    SetStatus(QStringLiteral("Bereit."));

    connect(chooseButton, &QPushButton::clicked, this, [this] { ChooseModel(); });
    connect(createButton, &QPushButton::clicked, this, [this] { CreateBlock(); });
    connect(FShowButton, &QPushButton::clicked, this, [this] { ShowSelectedBlock(); });
    connect(FMinimiseButton, &QPushButton::clicked, this, [this] { MinimiseSelectedBlock(); });
    connect(FRemoveButton, &QPushButton::clicked, this, [this] { RemoveSelectedBlock(); });
    connect(FSaveBlocksButton, &QPushButton::clicked, this, [this] { ChooseBlocksToSave(); });
    connect(loadBlocksButton, &QPushButton::clicked, this, [this] { ChooseBlocksToLoad(); });
    connect(FSimulateButton, &QPushButton::clicked, this, [this] { StartSimulation(); });
    connect(FBlockList, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
    resize(700, 360);
}

THostWindow::~THostWindow() {
    DisposeAllBlocks();
}

void THostWindow::ShowError(const QString& message) {
    std::fprintf(stderr, "Loopsmith-Host: %s\n", message.toUtf8().constData());
    SetStatus(message);
    if (!FBatch) QMessageBox::warning(this, HostTitle, message);
}

void THostWindow::SetStatus(const QString& text) {
    statusBar()->showMessage(text);
}

bool THostWindow::LoadModel(const QString& path) {
    const THostModelResult result = LoadHostModel(path.toStdString());
    if (!result.Model) {
        ShowError(QString::fromStdString(result.Error));
        return false;
    }
    FModel = result.Model;
    const QString name = QString::fromStdString(FModel->Name);
    FModelLabel->setText(name);
    FModelLabel->setToolTip(QFileInfo(path).absoluteFilePath());
    SetStatus(QStringLiteral("Modell „%1“ geladen: %2 Abtastwerte, Schrittweite %3.")
                  .arg(name)
                  .arg(SampleCount(*FModel))
                  .arg(Number(FModel->StepSize)));
    UpdateButtons();
    return true;
}

void THostWindow::ChooseModel() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Host-Modell wählen"), QString(),
                                                      QStringLiteral("Host-Modelle (*.model);;Alle Dateien (*)"));
    if (!path.isEmpty()) LoadModel(path);
}

void THostWindow::CreateBlock() {
    // The host's own native window id, cut to the record's 32 bits.
    const auto hostWindow = static_cast<std::uint32_t>(winId());
    FBlocks.push_back(std::make_unique<TBlockInstance>(FLibrary, hostWindow));
    const QString name = QStringLiteral("%1 %2").arg(BlockText(FLibrary.Info().Name)).arg(++FBlocksCreated);
    FBlockList->addItem(name);
    FBlockList->setCurrentRow(FBlockList->count() - 1);
    SetStatus(QStringLiteral("Block „%1“ angelegt.").arg(name));
    UpdateButtons();
}

int THostWindow::SelectedRow() const {
    const int row = FBlockList->currentRow();
    return row >= 0 && row < static_cast<int>(FBlocks.size()) ? row : -1;
}

void THostWindow::ShowSelectedBlock() {
    const int row = SelectedRow();
    if (row < 0) return;
    const std::int32_t result = FBlocks[static_cast<std::size_t>(row)]->Show();
    SetStatus(QStringLiteral("Block „%1“ angezeigt (Ergebnis %2).").arg(FBlockList->item(row)->text()).arg(result));
}

void THostWindow::MinimiseSelectedBlock() {
    const int row = SelectedRow();
    if (row < 0) return;
    const std::int32_t result = FBlocks[static_cast<std::size_t>(row)]->Minimise();
    SetStatus(QStringLiteral("Block „%1“ minimiert (Ergebnis %2).").arg(FBlockList->item(row)->text()).arg(result));
}

void THostWindow::RemoveSelectedBlock() {
    const int row = SelectedRow();
    if (row < 0) return;
    const QString name = FBlockList->item(row)->text();
    FBlocks.erase(FBlocks.begin() + row);
    delete FBlockList->takeItem(row);
    SetStatus(QStringLiteral("Block „%1“ entfernt.").arg(name));
    UpdateButtons();
}

bool THostWindow::StartSimulation() {
    if (!FModel) {
        ShowError(QStringLiteral("Kein Modell geladen: erst ein Host-Modell wählen."));
        return false;
    }
    if (FBlocks.empty()) {
        ShowError(QStringLiteral("Kein Block angelegt: erst „Block anlegen“ wählen."));
        return false;
    }
    if (!FLibrary.Info().CanSimulate) {
        ShowError(QStringLiteral("Der Block nimmt nicht an Simulationen teil."));
        return false;
    }
    SetStatus(QStringLiteral("Simulation läuft …"));
    try {
        const TRunSummary summary = RunSimulation(*FModel, Blocks());
        QString text = QStringLiteral("Simulation beendet: %1 Schritte mit Modell „%2“ in %3.")
                           .arg(summary.Samples)
                           .arg(QString::fromStdString(FModel->Name), BlocksDative(FBlocks.size()));
        if (std::fabs(summary.EffectiveDeadTime - FModel->DeadTime) > 1e-12L * FModel->StepSize)
            text += QStringLiteral(" Totzeit auf %1 gerundet.").arg(Number(summary.EffectiveDeadTime));
        SetStatus(text);
        return true;
    } catch (const EHostSimulation& e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
}

std::vector<TBlockInstance*> THostWindow::Blocks() const {
    std::vector<TBlockInstance*> blocks;
    for (const auto& block : FBlocks) blocks.push_back(block.get());
    return blocks;
}

bool THostWindow::SaveBlocks(const QString& path) {
    try {
        SaveBlockSettings(QFile::encodeName(path).toStdString(), Blocks());
    } catch (const EBlockSettingsFile& e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    SetStatus(QStringLiteral("Einstellungen von %1 in „%2“ gespeichert.").arg(BlocksDative(FBlocks.size()), path));
    return true;
}

bool THostWindow::LoadBlocks(const QString& path) {
    std::unique_ptr<TBlockSettingsFile> file;
    try {
        file = std::make_unique<TBlockSettingsFile>(QFile::encodeName(path).toStdString());
    } catch (const EBlockSettingsFile& e) {
        ShowError(QString::fromStdString(e.what()));
        return false;
    }
    const std::size_t count = file->BlockCount();
    const std::size_t existing = FBlocks.size();
    while (FBlocks.size() < count) CreateBlock();

    // A block that finds a faulty line shows a message box, which runs an event loop of its
    // own: until every block has read, the host's controls and its closing wait, so that no
    // block goes away under the reading.
    FReadingBlocks = true;
    centralWidget()->setEnabled(false);
    const auto release = qScopeGuard([this] {
        FReadingBlocks = false;
        centralWidget()->setEnabled(true);
    });
    QStringList reports;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<TBlockMessageRelay> relay;
        if (FBatch) relay.emplace();
        try {
            file->ApplyTo(i, *FBlocks[i]);
        } catch (const EBlockSettingsFile& e) {
            ShowError(QString::fromStdString(e.what()));
            return false;
        }
        if (relay)
            for (const QString& message : relay->Messages()) {
                reports << QStringLiteral("Block %1 meldet: „%2“.").arg(i + 1).arg(message);
                std::fprintf(stderr, "Loopsmith-Host: %s\n", reports.back().toUtf8().constData());
            }
    }

    QString text = QStringLiteral("Einstellungen von %1 aus „%2“ geladen.").arg(BlocksDative(count), path);
    if (count > existing)
        text += count - existing == 1 ? QStringLiteral(" Ein Block neu angelegt.")
                                      : QStringLiteral(" %1 Blöcke neu angelegt.").arg(count - existing);
    if (existing > count) text += QStringLiteral(" Blöcke ab Nr. %1 behalten ihre Einstellungen.").arg(count + 1);
    if (!reports.isEmpty()) text += QLatin1Char(' ') + reports.join(QLatin1Char(' '));
    SetStatus(text);
    return true;
}

void THostWindow::ChooseBlocksToSave() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Blöcke speichern"),
                                                      QStringLiteral("bloecke.blocks"), BlockFileFilter);
    if (!path.isEmpty()) SaveBlocks(path);
}

void THostWindow::ChooseBlocksToLoad() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Blöcke laden"), QString(), BlockFileFilter);
    if (!path.isEmpty()) LoadBlocks(path);
}

bool THostWindow::SaveScreenshot(const QString& path) {
    QCoreApplication::processEvents();
    QWidget* blockWindow = FindBlockWindow(this);
    if (!blockWindow) {
        ShowError(QStringLiteral("Das Fenster des Blocks (Titel „%1“) ist nicht zu finden.").arg(BlockWindowTitle));
        return false;
    }
    const QImage block = blockWindow->grab().toImage();
    const QImage host = grab().toImage();
    constexpr int Gap = 12;
    QImage shot(block.width() + Gap + host.width(), std::max(block.height(), host.height()), QImage::Format_RGB32);
    shot.fill(Qt::white);
    {
        QPainter painter(&shot);
        painter.drawImage(0, 0, block);
        painter.drawImage(block.width() + Gap, 0, host);
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!shot.save(absolute, "PNG")) {
        ShowError(QStringLiteral("Das Bildschirmfoto „%1“ lässt sich nicht schreiben.").arg(absolute));
        return false;
    }
    std::printf("Bildschirmfoto gespeichert: %s\n", absolute.toUtf8().constData());
    std::fflush(stdout);
    return true;
}

void THostWindow::DisposeAllBlocks() {
    for (auto& block : FBlocks) block.reset();
    FBlocks.clear();
    FBlockList->clear();
    UpdateButtons();
}

void THostWindow::UpdateButtons() {
    const bool selected = SelectedRow() >= 0;
    FShowButton->setEnabled(selected);
    FMinimiseButton->setEnabled(selected);
    FRemoveButton->setEnabled(selected);
    FSaveBlocksButton->setEnabled(!FBlocks.empty());
    FSimulateButton->setEnabled(FModel && !FBlocks.empty());
}

void THostWindow::closeEvent(QCloseEvent* event) {
    if (FReadingBlocks) {
        event->ignore();
        return;
    }
    // The blocks' windows cannot be closed by the user; they go with the host.
    DisposeAllBlocks();
    event->accept();
    QCoreApplication::quit();
}

} // namespace simhost
