// The window of loopsmith-host: a list of blocks of the loaded library with the buttons
// that create, show, minimise and remove them, save and load their settings, the model
// chooser and the simulation run.
#pragma once

#include "simhost/BlockInstance.h"
#include "simhost/HostModel.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace simhost {

class THostWindow : public QMainWindow {
public:
    // In batch mode errors go to stderr only, since no one is there to close a message box.
    THostWindow(const TBlockLibrary& library, bool batch);
    ~THostWindow() override;

    bool LoadModel(const QString& path);
    void CreateBlock();
    bool StartSimulation();
    // The settings of every block, in the order of the list, in a block file of the host.
    bool SaveBlocks(const QString& path);
    // Applies a block file to the blocks in the order of the list, creating the blocks it
    // names beyond those; blocks beyond its count keep their settings.
    bool LoadBlocks(const QString& path);
    std::size_t BlockCount() const { return FBlocks.size(); }
    // Saves the first block's window and this window side by side as a PNG.
    bool SaveScreenshot(const QString& path);
    // DisposeUserDLL for every block, in the order they were created.
    void DisposeAllBlocks();

    void ShowError(const QString& message);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int SelectedRow() const;
    void ShowSelectedBlock();
    void MinimiseSelectedBlock();
    void RemoveSelectedBlock();
    void ChooseModel();
    void ChooseBlocksToSave();
    void ChooseBlocksToLoad();
    std::vector<TBlockInstance*> Blocks() const;
    void UpdateButtons();
    void SetStatus(const QString& text);

    const TBlockLibrary& FLibrary;
    bool FBatch;
    std::optional<THostModel> FModel;
    std::vector<std::unique_ptr<TBlockInstance>> FBlocks; // in the rows of FBlockList
    int FBlocksCreated = 0;
    bool FReadingBlocks = false;

    QLabel* FModelLabel = nullptr;
    QListWidget* FBlockList = nullptr;
    QPushButton* FShowButton = nullptr;
    QPushButton* FMinimiseButton = nullptr;
    QPushButton* FRemoveButton = nullptr;
    QPushButton* FSaveBlocksButton = nullptr;
    QPushButton* FSimulateButton = nullptr;
};

} // namespace simhost
