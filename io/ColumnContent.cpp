#include "io/ColumnContent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace loopsmith {
namespace {

// A column moves in steps when its largest step is at least this share of its range: a
// signal that changes in many small quanta (a slow temperature read to whole degrees) does
// not.
constexpr double StepShareOfRange = 0.25;
// A column responds when its change after the step is this many times its noise.
constexpr double ResponseToNoise = 5.0;
// Of two responding columns, content decides only when one changes this many times more
// than the other against its noise; closer, the names decide.
constexpr double ClearlyMore = 2.0;

struct TCandidate {
    int Column = -1;
    TStepListing Listing;
    bool Constant = true;
    double Level = 0.0;
    // The largest step against the column's range, 0 for a column without steps.
    double StepShare = 0.0;
};

double MedianOfRows(const std::vector<double>& values, std::size_t first, std::size_t last) {
    return loopsmith::MedianOf(std::vector<double>(values.begin() + static_cast<std::ptrdiff_t>(first),
                                                   values.begin() + static_cast<std::ptrdiff_t>(last)));
}

// How names rank among columns of like content: the role's own name first, a name that says
// nothing next, another role's name last.
int NameRank(TColumnNameRole named, TColumnNameRole wanted) {
    if (named == wanted) return 0;
    if (named == TColumnNameRole::None) return 1;
    return 2;
}

TCandidate Describe(const std::vector<TColumnSample>& columns, int column) {
    TCandidate candidate;
    candidate.Column = column;
    const std::vector<double>& values = columns[static_cast<std::size_t>(column)].Values;
    if (values.empty()) return candidate;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    candidate.Constant = *low == *high;
    candidate.Level = *low;
    // A column beyond single precision is refused by the reader anyway; it is no signal.
    if (candidate.Constant || std::fabs(*low) > FLT_MAX || std::fabs(*high) > FLT_MAX) return candidate;
    const std::vector<float> singles(values.begin(), values.end());
    candidate.Listing = ListSteps(singles);
    const double range = *high - *low;
    for (const TSignalStep& step : candidate.Listing.Steps)
        candidate.StepShare = std::max(candidate.StepShare, std::fabs(step.Height()) / range);
    return candidate;
}

bool MovesInSteps(const TCandidate& candidate) {
    return candidate.StepShare >= StepShareOfRange;
}

// Between blocks spread over a file any signal that drifts jumps; a step of the input there
// is believed only of a column that holds its value exactly from row to row within the
// blocks, as a logged set value does (a measured one never does).
constexpr double HeldShare = 0.8;
bool HeldInSpreadRows(const std::vector<double>& values, std::size_t closeRows) {
    std::size_t same = 0, pairs = 0;
    for (std::size_t i = closeRows + 1; i < values.size(); ++i, ++pairs) same += values[i] == values[i - 1] ? 1 : 0;
    return pairs > 0 && static_cast<double>(same) >= HeldShare * static_cast<double>(pairs);
}

const TSignalStep& LargestStep(const TStepListing& listing) {
    return *std::max_element(
        listing.Steps.begin(), listing.Steps.end(),
        [](const TSignalStep& a, const TSignalStep& b) { return std::fabs(a.Height()) < std::fabs(b.Height()); });
}

// How far a column moves after the input's step (or over the record, when it starts with the
// step), in units of its noise.
double Response(const std::vector<double>& values, const std::optional<TSignalStep>& step,
                const TStepListing& listing) {
    const std::size_t n = values.size();
    double change = 0.0;
    if (step) {
        const std::size_t k = step->Index;
        change = MedianOfRows(values, k + (n - k) / 2, n) - MedianOfRows(values, k - std::min<std::size_t>(k, 20), k);
    } else {
        const std::size_t tenth = std::max<std::size_t>(n / 10, 1);
        change = MedianOfRows(values, n - tenth, n) - MedianOfRows(values, 0, std::min<std::size_t>(n, 3));
    }
    const double noise = std::max(listing.Noise, 1e-6 * std::max(std::fabs(listing.High), std::fabs(listing.Low)));
    return std::fabs(change) / std::max(noise, 1e-30);
}

// A column that jumps where the input does and by a like share is a copy of it (a set-point
// written beside it), not its response.
bool CopiesStep(const TCandidate& candidate, const TSignalStep& step) {
    if (!MovesInSteps(candidate)) return false;
    return std::any_of(candidate.Listing.Steps.begin(), candidate.Listing.Steps.end(), [&](const TSignalStep& own) {
        return own.Index + 1 >= step.Index && own.Index <= step.Index + 1;
    });
}

} // namespace

int IncreasingColumn(const std::vector<TColumnSample>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TColumnSample& column = columns[i];
        if (column.Excluded || column.Named == TColumnNameRole::Index || column.Values.size() < 3) continue;
        if (std::adjacent_find(column.Values.begin(), column.Values.end(), std::greater_equal<double>()) ==
            column.Values.end())
            return static_cast<int>(i);
    }
    return -1;
}

TContentChoice ChooseSignalsByContent(const std::vector<TColumnSample>& columns, bool inputOpen, bool outputOpen,
                                      int givenInput, std::size_t closeRows) {
    TContentChoice choice;
    std::vector<TCandidate> candidates;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const TColumnSample& column = columns[i];
        if (column.Excluded || column.Named == TColumnNameRole::Index || column.Values.size() < 4) continue;
        candidates.push_back(Describe(columns, static_cast<int>(i)));
    }
    const auto named = [&](const TCandidate& c) { return columns[static_cast<std::size_t>(c.Column)].Named; };

    std::optional<TCandidate> input;
    if (givenInput >= 0 && static_cast<std::size_t>(givenInput) < columns.size() &&
        columns[static_cast<std::size_t>(givenInput)].Values.size() >= 4) {
        input = Describe(columns, givenInput);
    } else if (inputOpen) {
        // A column moving in steps, the largest share first among names of like rank.
        const TCandidate* best = nullptr;
        for (const TCandidate& c : candidates) {
            if (!MovesInSteps(c)) continue;
            if (LargestStep(c.Listing).Index >= closeRows &&
                !HeldInSpreadRows(columns[static_cast<std::size_t>(c.Column)].Values, closeRows))
                continue;
            if (!best || NameRank(named(c), TColumnNameRole::Input) < NameRank(named(*best), TColumnNameRole::Input) ||
                (NameRank(named(c), TColumnNameRole::Input) == NameRank(named(*best), TColumnNameRole::Input) &&
                 c.StepShare > best->StepShare))
                best = &c;
        }
        // Without a step in the sample, a column that holds one level other than 0 whose name
        // says it is the input: the record starts with the step applied.
        if (!best)
            for (const TCandidate& c : candidates)
                if (c.Constant && c.Level != 0.0 && named(c) == TColumnNameRole::Input) {
                    best = &c;
                    break;
                }
        if (best) {
            input = *best;
            choice.Input = best->Column;
        }
    }
    if (input) {
        if (MovesInSteps(*input))
            choice.Step = LargestStep(input->Listing);
        else
            choice.HeldLevel = input->Constant ? input->Level : 0.0;
    }
    if (!outputOpen || !input) return choice;

    // The responding columns, most responding first; a constant column never responds.
    std::vector<std::pair<double, const TCandidate*>> responding;
    for (const TCandidate& c : candidates) {
        if (c.Column == input->Column || c.Constant) continue;
        if (choice.Step && choice.Step->Index < closeRows && CopiesStep(c, *choice.Step)) continue;
        const double response = Response(columns[static_cast<std::size_t>(c.Column)].Values, choice.Step, c.Listing);
        if (response >= ResponseToNoise) responding.emplace_back(response, &c);
    }
    if (responding.empty()) return choice;
    std::sort(responding.begin(), responding.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const TCandidate* output = responding.front().second;
    // Responses of like size: the name decides, then the order of the columns.
    for (const auto& [response, c] : responding) {
        if (response * ClearlyMore < responding.front().first) break;
        const int rank = NameRank(named(*c), TColumnNameRole::Output);
        const int bestRank = NameRank(named(*output), TColumnNameRole::Output);
        if (rank < bestRank || (rank == bestRank && c->Column < output->Column)) output = c;
    }
    choice.Output = output->Column;
    return choice;
}

} // namespace loopsmith
