// The formulas of a rule as a small layout-neutral description (symbols with subscripts,
// operators, stacked fractions), built from the rule's row; the rule pictures draw it.
#pragma once

#include "design/LoopsmithRuleTables.h"

#include <string>
#include <vector>

namespace loopsmith {

struct TFormulaItem;
using TFormula = std::vector<TFormulaItem>;

struct TFormulaItem {
    enum class TKind : std::uint8_t {
        Text,        // a number or a parenthesis, upright
        Operator,    // "=", "·" or "+", set with space on both sides
        Symbol,      // a letter with an optional subscript: K with R, T with Σ
        Superscript, // an exponent raised after the preceding item
        Fraction,    // Numerator stacked over Denominator
    };
    TKind Kind = TKind::Text;
    std::string Text;      // UTF-8; the letter of a symbol
    std::string Subscript; // Symbol only, UTF-8
    TFormula Numerator, Denominator;
};

// The picture's lines in order: KR, then TN unless the rule leaves it out or fixes it at
// 10000, then TV when the rule defines it. Numbers use the decimal comma, except the
// "Betragsoptimum" rules, which use a decimal point.
std::vector<TFormula> RuleFormulaLines(const TRuleRow& row);

// A one-line plain text of a formula, "K_R = 0,95 · T_g/(K_S · T_u)", for tests and messages.
std::string FormulaText(const TFormula& formula);

// The shortest decimal text that reads back as the same extended value, with the given
// decimal separator: 0.95L gives "0,95".
std::string DecimalText(long double value, char separator);

} // namespace loopsmith
