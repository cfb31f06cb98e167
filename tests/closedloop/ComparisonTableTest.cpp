// The comparison table's texts: what the clipboard and the command line carry.
#include "closedloop/ComparisonTable.h"
#include "design/LoopsmithDesignPage.h"
#include "design/LoopsmithDesignRule.h"
#include "tests/closedloop/SampleProcess.h"

#include <gtest/gtest.h>

#include <sstream>

namespace loopsmith {
namespace {

std::vector<std::vector<std::string>> Cells(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        std::vector<std::string> cells;
        std::stringstream line(text.substr(start, end - start));
        for (std::string cell; std::getline(line, cell, '\t');) cells.push_back(cell);
        if (!text.empty() && text[end - 1] == '\t') cells.push_back("");
        lines.push_back(cells);
        start = end + 2;
    }
    return lines;
}

// P control of the fit without the oscillation test: a stable row, an unstable row and a
// row without values, each with the cells the user reads.
TEST(ComparisonTable, TextShowsStableUnstableAndMissingRows) {
    TDesignPageState page;
    page.Process = TProcessType::SelfRegulating;
    page.Controller = ctP;
    TCharacteristics values = test::SampleCharacteristics();
    values.KRkrit = 0.0L;
    const auto rows = CompareRules(page, values, test::SampleFit, 10.0);
    const auto lines = Cells(ComparisonTableText(rows));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    const std::vector<std::string> header = {"Einstellregel",
                                             "KR",
                                             "TN",
                                             "TV",
                                             "Überschwingen/%",
                                             "Anstiegszeit",
                                             "Ausregelzeit 2%",
                                             "Ausregelzeit 5%",
                                             "Bleibende Regelabw.",
                                             "IAE Führung",
                                             "IAE Störung",
                                             "Max. Abw. Störung",
                                             "Amplitudenreserve",
                                             "Phasenreserve/°",
                                             "Totzeitreserve",
                                             "Ms",
                                             "Stabil",
                                             "Robustheit"};
    EXPECT_EQ(lines[0], header);
    auto line = [&](const std::string& name) {
        for (const auto& l : lines)
            if (l.front() == name) return l;
        ADD_FAILURE() << name;
        return std::vector<std::string>(ComparisonColumnCount);
    };
    // T-sum rule: KR = 1/KS = 0.5 on KS = 2: remaining error 1/(1 + 1) = 0.5.
    const auto tsum = line("T-Summen-Regel: normal");
    EXPECT_EQ(tsum[1], "0.5");
    EXPECT_EQ(tsum[2], "–");
    EXPECT_EQ(tsum[8], "0.5");
    EXPECT_EQ(tsum[16], "ja");
    EXPECT_EQ(tsum[17], "robust");
    // Oppelt: KR = Tg/(KS·Tu) = 4 on the fit with Tt/T1 = 0.21 is beyond its limit.
    const auto oppelt = line("Oppelt");
    EXPECT_EQ(oppelt[1], "4");
    for (int c : {4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(oppelt[c], "–") << header[c];
    EXPECT_NE(oppelt[12], "–");
    EXPECT_EQ(oppelt[16], "nein");
    EXPECT_EQ(oppelt[17], "");
    const auto critical = line("Ziegler/Nichols (Schwingversuch)");
    // The rule gave no parameters: no KR = 0 in the table.
    for (int c = 1; c <= 15; ++c) EXPECT_EQ(critical[c], "") << header[c];
    EXPECT_EQ(critical[16].rfind("KRkrit fehlt (Schwingversuch)", 0), 0u) << critical[16];
    EXPECT_EQ(critical[17], "");
}

// Without dead time a first-order lag under P control never reaches −180°: gain margin ∞,
// which sorts above every finite margin; an unchecked row sorts as no value.
TEST(ComparisonTable, UnboundedMarginIsInfinityAndSortsLast) {
    TRuleComparisonRow row;
    row.Name = "Probe";
    row.HasParameters = true;
    row.KR = 1.0;
    row.Controller = ControllerOf(ctP, 1.0, 0.0, 0.0, 10.0);
    row.Check = CheckLoop({TProcessModelKind::PT1Tt, 1.0, 1.0, 1, 0.0}, row.Controller);
    EXPECT_EQ(ComparisonCell(row, TComparisonColumn::GainMargin), "∞");
    EXPECT_EQ(ComparisonSortValue(row, TComparisonColumn::GainMargin), HUGE_VAL);
    EXPECT_EQ(ComparisonCell(row, TComparisonColumn::RemainingError), "0.5");
    row.Failure = "Kennwerte fehlen (Parameter nicht positiv)";
    EXPECT_FALSE(ComparisonSortValue(row, TComparisonColumn::GainMargin).has_value());
    EXPECT_EQ(ComparisonSortValue(row, TComparisonColumn::KR), 1.0);
    // A rule that gave no parameters sorts and shows none.
    row.HasParameters = false;
    EXPECT_FALSE(ComparisonSortValue(row, TComparisonColumn::KR).has_value());
    EXPECT_EQ(ComparisonCell(row, TComparisonColumn::KR), "");
}

// The table rounds a rule's parameters as the design page does: T-sum PI on TΣ = 221.1 gives
// TN = 110.55 in the rule's extended precision, which the page shows as 110.6; rounded from
// a double, 110.55 lies below the tie and showed 110.5.
TEST(ComparisonTable, ParametersReadAsOnTheDesignPage) {
    TDesignPageState page;
    page.Process = TProcessType::SelfRegulating;
    page.Method = TDesignMethod::TSumRule;
    page.Controller = ctPI;
    TCharacteristics values = test::SampleCharacteristics();
    values.TSum = 221.1L;
    const TProcessModel model{TProcessModelKind::PT1Tt, 2.0, 7.0, 1, 1.5};
    for (TControllerType type : {ctPI, ctPID}) {
        page.Controller = type;
        for (const TRuleComparisonRow& row : CompareRules(page, values, model, 10.0)) {
            if (!row.HasParameters) continue;
            const TDesignResult rule = EvaluateDesignRule(row.Page, values);
            EXPECT_EQ(ComparisonCell(row, TComparisonColumn::KR), ControllerParameterText(*rule.KR)) << row.Name;
            if (rule.TN) {
                EXPECT_EQ(ComparisonCell(row, TComparisonColumn::TN), ControllerParameterText(*rule.TN)) << row.Name;
            }
            if (rule.TV) {
                EXPECT_EQ(ComparisonCell(row, TComparisonColumn::TV), ControllerParameterText(*rule.TV)) << row.Name;
            }
            if (row.Key.Method == TDesignMethod::TSumRule && row.Key.Criterion == TCriterion::Normal && type == ctPI) {
                EXPECT_EQ(ComparisonCell(row, TComparisonColumn::TN), "110.6");
            }
        }
    }
}

} // namespace
} // namespace loopsmith
