// Formula typesetting on ink extents: items sit on a common baseline and fractions stack
// their parts around the height of the "=" bar, so the small pictures stay compact.
#include "design/pictures/RuleFormulaPainter.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace loopsmith {
namespace {

using K = TFormulaItem::TKind;

QFont MakeFont(const QString& family, int pixelSize, bool italic) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setItalic(italic);
    // 1-bit pictures: grey edge pixels would turn into random black ones.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Ink extent of a text around its baseline, the width being the advance.
TFormulaBox TextBox(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    const QRect ink = metrics.tightBoundingRect(text);
    return {metrics.horizontalAdvance(text), std::max(0, -ink.top()), std::max(0, ink.bottom() + 1)};
}

int Scaled(int pixelSize, double factor) {
    return static_cast<int>(std::lround(pixelSize * factor));
}

// Space on each side of an operator.
int OperatorSpace(const QString& op, int pixelSize) {
    return Scaled(pixelSize, op == "=" ? 0.22 : 0.12);
}

TFormulaBox Beside(TFormulaBox a, TFormulaBox b) {
    return {a.Width + b.Width, std::max(a.Ascent, b.Ascent), std::max(a.Descent, b.Descent)};
}

} // namespace

TFormulaPainter::TFormulaPainter(const QString& fontFamily, int pixelSize)
    : FUpright(MakeFont(fontFamily, pixelSize, false)), FItalic(MakeFont(fontFamily, pixelSize, true)),
      FScript(MakeFont(fontFamily, Scaled(pixelSize, 0.72), false)), FSubscriptDrop(Scaled(pixelSize, 0.25)),
      FSuperscriptRise(Scaled(pixelSize, 0.42)), FItalicCorrection(Scaled(pixelSize, 0.15)), FFractionGap(2),
      FFractionPadding(1) {}

QString TFormulaPainter::ResolvedFamily() const {
    return QFontInfo(FUpright).family();
}

int TFormulaPainter::FractionAxis() const {
    const QRect bar = QFontMetrics(FUpright).tightBoundingRect(QStringLiteral("="));
    return -(bar.top() + bar.bottom() + 1) / 2;
}

TFormulaBox TFormulaPainter::Measure(const TFormula& formula) const {
    TFormulaBox box;
    for (const TFormulaItem& item : formula) box = Beside(box, MeasureItem(item));
    return box;
}

TFormulaBox TFormulaPainter::MeasureItem(const TFormulaItem& item) const {
    const QString text = QString::fromStdString(item.Text);
    switch (item.Kind) {
        case K::Text: return TextBox(FUpright, text);
        case K::Operator: {
            TFormulaBox box = TextBox(FUpright, text);
            box.Width += 2 * OperatorSpace(text, FUpright.pixelSize());
            return box;
        }
        case K::Symbol: {
            TFormulaBox box = TextBox(FItalic, text);
            if (item.Subscript.empty()) {
                box.Width += FItalicCorrection;
                return box;
            }
            TFormulaBox sub = TextBox(FScript, QString::fromStdString(item.Subscript));
            sub.Ascent -= FSubscriptDrop;
            sub.Descent += FSubscriptDrop;
            return Beside(box, sub);
        }
        case K::Superscript: {
            TFormulaBox sup = TextBox(FScript, text);
            sup.Ascent += FSuperscriptRise;
            sup.Descent = std::max(0, sup.Descent - FSuperscriptRise);
            return sup;
        }
        case K::Fraction: {
            const TFormulaBox numerator = Measure(item.Numerator);
            const TFormulaBox denominator = Measure(item.Denominator);
            const int axis = FractionAxis();
            return {std::max(numerator.Width, denominator.Width) + 2 * FFractionPadding,
                    axis + FFractionGap + numerator.Height(), 1 + FFractionGap + denominator.Height() - axis};
        }
    }
    return {};
}

void TFormulaPainter::Draw(QPainter& painter, const TFormula& formula, int x, int baseline) const {
    for (const TFormulaItem& item : formula) {
        DrawItem(painter, item, x, baseline);
        x += MeasureItem(item).Width;
    }
}

void TFormulaPainter::DrawItem(QPainter& painter, const TFormulaItem& item, int x, int baseline) const {
    const QString text = QString::fromStdString(item.Text);
    switch (item.Kind) {
        case K::Text:
            painter.setFont(FUpright);
            painter.drawText(x, baseline, text);
            return;
        case K::Operator:
            painter.setFont(FUpright);
            painter.drawText(x + OperatorSpace(text, FUpright.pixelSize()), baseline, text);
            return;
        case K::Symbol:
            painter.setFont(FItalic);
            painter.drawText(x, baseline, text);
            if (!item.Subscript.empty()) {
                painter.setFont(FScript);
                painter.drawText(x + QFontMetrics(FItalic).horizontalAdvance(text), baseline + FSubscriptDrop,
                                 QString::fromStdString(item.Subscript));
            }
            return;
        case K::Superscript:
            painter.setFont(FScript);
            painter.drawText(x, baseline - FSuperscriptRise, text);
            return;
        case K::Fraction: {
            const TFormulaBox box = MeasureItem(item);
            const TFormulaBox numerator = Measure(item.Numerator);
            const TFormulaBox denominator = Measure(item.Denominator);
            const int bar = baseline - FractionAxis();
            painter.fillRect(x, bar, box.Width, 1, painter.pen().color());
            Draw(painter, item.Numerator, x + (box.Width - numerator.Width) / 2,
                 bar - FFractionGap - numerator.Descent);
            Draw(painter, item.Denominator, x + (box.Width - denominator.Width) / 2,
                 bar + 1 + FFractionGap + denominator.Ascent);
            return;
        }
    }
}

std::optional<QImage> RenderRulePicture(const TRuleRow& row, const TFormulaPainter& painter) {
    constexpr int margin = 3, lineGap = 4;
    struct TLine {
        TFormula Parameter, Rest;
        TFormulaBox Box;
    };
    std::vector<TLine> lines;
    int parameterWidth = 0, restWidth = 0, contentHeight = 0;
    for (TFormula& formula : RuleFormulaLines(row)) {
        // The parameter symbol in its own column, so that the "=" signs line up.
        TLine line{TFormula(formula.begin(), formula.begin() + 1), TFormula(formula.begin() + 1, formula.end()), {}};
        const TFormulaBox parameter = painter.Measure(line.Parameter), rest = painter.Measure(line.Rest);
        line.Box = Beside(parameter, rest);
        parameterWidth = std::max(parameterWidth, parameter.Width);
        restWidth = std::max(restWidth, rest.Width);
        contentHeight += line.Box.Height() + (lines.empty() ? 0 : lineGap);
        lines.push_back(std::move(line));
    }
    const int contentWidth = parameterWidth + restWidth;
    const int width = std::max(RulePictureMinWidth, contentWidth + 2 * margin);
    const int height = std::max(RulePictureMinHeight, contentHeight + 2 * margin);
    if (width > RulePictureMaxWidth || height > RulePictureMaxHeight) return std::nullopt;

    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setPen(Qt::black);
        const int left = (width - contentWidth) / 2;
        int top = (height - contentHeight) / 2;
        for (const TLine& line : lines) {
            const int baseline = top + line.Box.Ascent;
            painter.Draw(p, line.Parameter, left, baseline);
            painter.Draw(p, line.Rest, left + parameterWidth, baseline);
            top += line.Box.Height() + lineGap;
        }
    }
    return canvas.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

QImage RenderNoRulePicture() {
    // The 16 colours of the classic palette; the cross uses red and white only.
    const QList<QRgb> palette{0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080,
                              0xff008080, 0xffc0c0c0, 0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                              0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
    QImage canvas(NoRulePictureWidth, NoRulePictureHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(0xff, 0, 0), 2));
        p.drawLine(0, 0, NoRulePictureWidth - 1, NoRulePictureHeight - 1);
        p.drawLine(NoRulePictureWidth - 1, 0, 0, NoRulePictureHeight - 1);
    }
    return canvas.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

} // namespace loopsmith
