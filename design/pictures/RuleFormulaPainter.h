// Typesetting of rule formulas with QPainter: italic symbols with upright subscripts,
// stacked fractions, and the rule pictures that put a rule's lines on a monochrome image.
#pragma once

#include "design/LoopsmithRuleFormula.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <optional>

namespace loopsmith {

// Extent of typeset material around its baseline, in whole pixels.
struct TFormulaBox {
    int Width = 0;
    int Ascent = 0;
    int Descent = 0;
    int Height() const { return Ascent + Descent; }
};

class TFormulaPainter {
public:
    // fontFamily must be installed; fonts are set without antialiasing for 1-bit images.
    TFormulaPainter(const QString& fontFamily, int pixelSize);

    TFormulaBox Measure(const TFormula& formula) const;
    // Draws with the painter's pen, the baseline starting at (x, baseline).
    void Draw(QPainter& painter, const TFormula& formula, int x, int baseline) const;

    // The family the window system actually chose for the requested one.
    QString ResolvedFamily() const;

private:
    TFormulaBox MeasureItem(const TFormulaItem& item) const;
    void DrawItem(QPainter& painter, const TFormulaItem& item, int x, int baseline) const;
    int FractionAxis() const;

    QFont FUpright, FItalic, FScript;
    int FSubscriptDrop = 0, FSuperscriptRise = 0;
    int FItalicCorrection = 0; // keeps a slanted letter off a following upright parenthesis
    int FFractionGap = 0, FFractionPadding = 0;
};

// Limits of a rule picture, in pixels.
inline constexpr int RulePictureMinWidth = 66, RulePictureMaxWidth = 127;
inline constexpr int RulePictureMinHeight = 25, RulePictureMaxHeight = 99;
inline constexpr int NoRulePictureWidth = 136, NoRulePictureHeight = 96;

// Picture n of a rule: its formula lines, black on white, 1 bit per pixel, the content
// centred and the "=" signs aligned. Empty when the lines do not fit the maximum size.
std::optional<QImage> RenderRulePicture(const TRuleRow& row, const TFormulaPainter& painter);

// Picture 0: the red diagonal cross on white in 16 colours.
QImage RenderNoRulePicture();

} // namespace loopsmith
