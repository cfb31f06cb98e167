// Command line of loopsmith-host.
#include "simhost/HostCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace simhost {

bool SelectOffscreenWithoutDisplay() {
    if (qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}

std::optional<int> ParseHostOptions(const QCoreApplication& app, THostOptions& options) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loopsmith-Host: lädt einen Loopsmith-Block und zeichnet mit ihm die Sprungantwort eines Host-Modells auf."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption library(
        QStringLiteral("library"),
        QStringLiteral("Blockbibliothek (Vorgabe: ../lib/libLoopsmith.so neben dem Programm)."),
        QStringLiteral("PFAD"));
    const QCommandLineOption model(QStringLiteral("model"), QStringLiteral("Host-Modell laden."),
                                   QStringLiteral("DATEI"));
    const QCommandLineOption run(
        QStringLiteral("run"),
        QStringLiteral("Beim Start einen Block anlegen und eine Simulation laufen lassen (braucht --model)."));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Nach dem Lauf Blockfenster und Host-Fenster als PNG speichern, dann beenden."),
        QStringLiteral("DATEI"));
    const QCommandLineOption loadBlocks(
        QStringLiteral("load-blocks"),
        QStringLiteral("Beim Start die Einstellungen der Blöcke aus einer Blockdatei laden; fehlende Blöcke werden "
                       "angelegt (vor --run, das dann keinen weiteren Block anlegt)."),
        QStringLiteral("DATEI"));
    const QCommandLineOption saveBlocks(
        QStringLiteral("save-blocks"),
        QStringLiteral("Nach dem Start (und dem Lauf) die Einstellungen aller Blöcke in eine Blockdatei speichern."),
        QStringLiteral("DATEI"));
    const QCommandLineOption quitAfter(QStringLiteral("quit-after"),
                                       QStringLiteral("Nach dem Start (und dem Lauf) beenden; Fehler nur auf stderr."));
    parser.addOptions({library, model, run, screenshot, loadBlocks, saveBlocks, quitAfter});

    auto fail = [](const QString& message) {
        std::fprintf(stderr, "Loopsmith-Host: %s\n", message.toUtf8().constData());
        return std::optional<int>(ExitCommandLine);
    };
    if (!parser.parse(app.arguments())) return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(parser.helpText().toUtf8().constData(), stdout);
        return ExitOk;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qPrintable(app.applicationName()), qPrintable(app.applicationVersion()));
        return ExitOk;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(QStringLiteral("unerwartetes Argument „%1“.").arg(parser.positionalArguments().front()));

    options.LibraryPath =
        parser.isSet(library)
            ? parser.value(library)
            : QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libLoopsmith.so"));
    options.ModelPath = parser.value(model);
    options.Run = parser.isSet(run);
    options.ScreenshotPath = parser.value(screenshot);
    options.LoadBlocksPath = parser.value(loadBlocks);
    options.SaveBlocksPath = parser.value(saveBlocks);
    options.QuitAfter = parser.isSet(quitAfter) || parser.isSet(screenshot);
    if (options.Run && options.ModelPath.isEmpty()) return fail(QStringLiteral("--run braucht --model DATEI."));
    if (parser.isSet(screenshot) && !options.Run) return fail(QStringLiteral("--screenshot braucht --run."));
    return std::nullopt;
}

} // namespace simhost
