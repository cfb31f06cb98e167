// loopsmith-host: loads the block library by path, creates blocks and records the host
// model's response in them; with --run, --screenshot and the block-file options it does so
// unattended.
#include "simhost/BlockLibrary.h"
#include "simhost/HostCommandLine.h"
#include "simhost/HostWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace simhost;

namespace {

// The start sequence: the blocks' settings, one run (in a block of its own unless the
// settings created blocks), the optional screenshot, the saved settings.
int RunAtStart(THostWindow& window, const THostOptions& options, bool modelLoaded) {
    if (!modelLoaded) return ExitModel;
    if (!options.LoadBlocksPath.isEmpty() && !window.LoadBlocks(options.LoadBlocksPath)) return ExitBlockFile;
    if (options.Run) {
        if (window.BlockCount() == 0) window.CreateBlock();
        if (!window.StartSimulation()) return ExitModel;
        if (!options.ScreenshotPath.isEmpty() && !window.SaveScreenshot(options.ScreenshotPath)) return ExitScreenshot;
    }
    if (!options.SaveBlocksPath.isEmpty() && !window.SaveBlocks(options.SaveBlocksPath)) return ExitBlockFile;
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    const bool offscreen = SelectOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Loopsmith-Host"));
    QApplication::setApplicationVersion(QStringLiteral(LOOPSMITH_HOST_VERSION));

    THostOptions options;
    if (const std::optional<int> exitCode = ParseHostOptions(app, options)) return *exitCode;
    if (offscreen)
        std::printf("Keine Anzeige gefunden (DISPLAY und WAYLAND_DISPLAY fehlen): Loopsmith-Host läuft auf der "
                    "Qt-Plattform „offscreen“; die Fenster zeigt nur ein Bildschirmfoto (--screenshot).\n");
    const bool batch = options.QuitAfter || QGuiApplication::platformName() == QStringLiteral("offscreen");

    std::unique_ptr<TBlockLibrary> library;
    try {
        library = std::make_unique<TBlockLibrary>(options.LibraryPath.toStdString());
    } catch (const EBlockLibrary& e) {
        const QString message = QString::fromStdString(e.what());
        std::fprintf(stderr, "Loopsmith-Host: %s\n", message.toUtf8().constData());
        if (!batch) QMessageBox::critical(nullptr, QStringLiteral("Loopsmith-Host"), message);
        return ExitLibrary;
    }

    int exitCode = ExitOk;
    {
        THostWindow window(*library, batch);
        window.show();
        const bool modelLoaded = options.ModelPath.isEmpty() || window.LoadModel(options.ModelPath);
        if (!modelLoaded) exitCode = ExitModel;
        const bool startWork = options.Run || !options.LoadBlocksPath.isEmpty() || !options.SaveBlocksPath.isEmpty();
        if (startWork || options.QuitAfter)
            QTimer::singleShot(0, &window, [&] {
                if (startWork) exitCode = RunAtStart(window, options, modelLoaded);
                if (options.QuitAfter) QCoreApplication::exit(exitCode);
            });
        const int loopResult = app.exec();
        if (!options.QuitAfter) exitCode = loopResult;
        window.DisposeAllBlocks();
        // Objects the block scheduled for deletion must go while its code is still loaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    library.reset();
    return exitCode;
}
