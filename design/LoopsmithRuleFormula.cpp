// Formula descriptions of the rule pictures, derived from the rule rows.
#include "design/LoopsmithRuleFormula.h"

#include <algorithm>
#include <charconv>

namespace loopsmith {
namespace {

using K = TFormulaItem::TKind;

TFormulaItem Text(std::string text) {
    return {K::Text, std::move(text), {}, {}, {}};
}
TFormulaItem Operator(std::string op) {
    return {K::Operator, std::move(op), {}, {}, {}};
}
TFormulaItem Symbol(std::string letter, std::string subscript = {}) {
    return {K::Symbol, std::move(letter), std::move(subscript), {}, {}};
}
TFormulaItem Superscript(std::string text) {
    return {K::Superscript, std::move(text), {}, {}, {}};
}
TFormulaItem Fraction(TFormula numerator, TFormula denominator) {
    return {K::Fraction, {}, {}, std::move(numerator), std::move(denominator)};
}

const char* const Times = "\u00B7";

void Append(TFormula& to, TFormula from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

bool IsSum(TTerm term) {
    return term == TTerm::TuPlusHalfT || term == TTerm::TuPlusT;
}

TFormula TermItems(TTerm term, char separator) {
    switch (term) {
        case TTerm::KS: return {Symbol("K", "S")};
        case TTerm::KIS: return {Symbol("K", "IS")};
        case TTerm::Tu: return {Symbol("T", "u")};
        case TTerm::Tg: return {Symbol("T", "g")};
        case TTerm::T1: return {Symbol("T", "1")};
        case TTerm::Tt: return {Symbol("T", "t")};
        case TTerm::KRkrit: return {Symbol("K", "Rkrit")};
        case TTerm::Tkrit: return {Symbol("T", "krit")};
        case TTerm::TSum: return {Symbol("T", "\u03A3")};
        case TTerm::Tn1: return {Symbol("T", "1")};
        case TTerm::TuPlusHalfT:
            return {Symbol("T", "u"), Operator("+"), Text(DecimalText(HalfSampleTimeFactor, separator)),
                    Operator(Times), Symbol("T")};
        case TTerm::TuPlusT: return {Symbol("T", "u"), Operator("+"), Symbol("T")};
        case TTerm::None: break;
    }
    return {};
}

// A term as a factor of a product: a sum goes into parentheses.
TFormula FactorItems(TTerm term, char separator) {
    TFormula items = TermItems(term, separator);
    if (IsSum(term)) {
        items.insert(items.begin(), Text("("));
        items.push_back(Text(")"));
    }
    return items;
}

// c · x; a coefficient of 1 is not written.
TFormula Scaled(long double c, TFormula x, char separator) {
    if (c == 1.0L) return x;
    TFormula items{Text(DecimalText(c, separator)), Operator(Times)};
    Append(items, std::move(x));
    return items;
}

TFormula GainItems(const TGainRule& rule, char separator) {
    TFormula numerator, denominator;
    if (rule.Numerator != TTerm::None) numerator = FactorItems(rule.Numerator, separator);
    if (rule.Gain != TTerm::None) denominator = FactorItems(rule.Gain, separator);
    if (rule.Denominator != TTerm::None) {
        if (!denominator.empty()) denominator.push_back(Operator(Times));
        Append(denominator, FactorItems(rule.Denominator, separator));
    }
    if (denominator.empty()) return Scaled(rule.k, std::move(numerator), separator);
    if (numerator.empty()) return {Fraction({Text(DecimalText(rule.k, separator))}, std::move(denominator))};
    return {Fraction(Scaled(rule.k, std::move(numerator), separator), std::move(denominator))};
}

// The right-hand side of a TN or TV line; empty when the picture shows no line for it.
TFormula TimeItems(const TTimeRule& rule, char separator) {
    switch (rule.Form) {
        case TTimeForm::Product: return Scaled(rule.c, FactorItems(rule.Base, separator), separator);
        case TTimeForm::SquareRatio: {
            TFormula square = FactorItems(rule.Base, separator);
            square.push_back(Superscript("2"));
            return {Fraction(Scaled(rule.c, std::move(square), separator), TermItems(rule.Divisor, separator))};
        }
        case TTimeForm::Fixed:
        case TTimeForm::Undefined: break;
    }
    return {};
}

TFormula Line(TFormulaItem parameter, TFormula rhs) {
    TFormula line{std::move(parameter), Operator("=")};
    Append(line, std::move(rhs));
    return line;
}

std::string GroupText(const TFormula& formula) {
    const std::string text = FormulaText(formula);
    return formula.size() == 1 ? text : "(" + text + ")";
}

} // namespace

std::string DecimalText(long double value, char separator) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::vector<TFormula> RuleFormulaLines(const TRuleRow& row) {
    // The PTn rules come from a source that writes a decimal point.
    const char separator = row.Key.Method == TDesignMethod::Betragsoptimum ? '.' : ',';
    std::vector<TFormula> lines{Line(Symbol("K", "R"), GainItems(row.KR, separator))};
    if (TFormula tn = TimeItems(row.TN, separator); !tn.empty()) lines.push_back(Line(Symbol("T", "N"), std::move(tn)));
    if (TFormula tv = TimeItems(row.TV, separator); !tv.empty()) lines.push_back(Line(Symbol("T", "V"), std::move(tv)));
    return lines;
}

std::string FormulaText(const TFormula& formula) {
    std::string text;
    for (const TFormulaItem& item : formula) {
        switch (item.Kind) {
            case K::Text: text += item.Text; break;
            case K::Operator: text += " " + item.Text + " "; break;
            case K::Symbol: text += item.Subscript.empty() ? item.Text : item.Text + "_" + item.Subscript; break;
            case K::Superscript: text += "^" + item.Text; break;
            case K::Fraction: text += GroupText(item.Numerator) + "/" + GroupText(item.Denominator); break;
        }
    }
    return text;
}

} // namespace loopsmith
