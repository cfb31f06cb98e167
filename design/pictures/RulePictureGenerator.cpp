// Build tool: draws the rule pictures BITMAP_0 … BITMAP_71 from the rule tables into PNG
// files and writes the resource collection that compiles them into the block.
#include "design/pictures/RuleFormulaPainter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int PictureCount = 72;
const QString FontFamily = QStringLiteral("Liberation Sans");
constexpr int FontPixelSize = 12;

int Fail(const QString& message) {
    std::fprintf(stderr, "rule pictures: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) return Fail(QStringLiteral("usage: %1 OUTPUT_DIR").arg(argv[0]));
    const QDir output(QString::fromLocal8Bit(argv[1]));
    if (!output.mkpath(QStringLiteral("."))) return Fail(QStringLiteral("cannot create %1").arg(output.path()));

    const loopsmith::TFormulaPainter painter(FontFamily, FontPixelSize);
    // Another font would change every picture from one machine to the next.
    if (painter.ResolvedFamily() != FontFamily)
        return Fail(QStringLiteral("font %1 not installed (got %2)").arg(FontFamily, painter.ResolvedFamily()));

    QString collection =
        QStringLiteral("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/loopsmith/rules\">\n");
    for (int n = 0; n < PictureCount; ++n) {
        QImage picture;
        if (n == 0) {
            picture = loopsmith::RenderNoRulePicture();
        } else {
            const loopsmith::TRuleRow* row = loopsmith::RuleForPicture(n);
            if (row == nullptr) return Fail(QStringLiteral("no rule has picture %1").arg(n));
            const std::optional<QImage> rendered = loopsmith::RenderRulePicture(*row, painter);
            if (!rendered) return Fail(QStringLiteral("the formulas of picture %1 do not fit").arg(n));
            picture = *rendered;
        }
        const QString file = QStringLiteral("BITMAP_%1.png").arg(n);
        if (!picture.save(output.filePath(file), "PNG")) return Fail(QStringLiteral("cannot write %1").arg(file));
        collection += QStringLiteral("  <file alias=\"BITMAP_%1\">%2</file>\n").arg(n).arg(file);
    }
    collection += QStringLiteral("</qresource>\n</RCC>\n");

    QFile qrc(output.filePath(QStringLiteral("rulepictures.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(QStringLiteral("cannot write the collection"));
    QTextStream(&qrc) << collection;
    return 0;
}
