// Which columns of measured data are the input and the output, told by what they hold: the
// input moves in steps (few levels, each held for many samples, jumps well above its noise),
// the output responds to the input's step and is no copy of it; a column that never changes
// is neither, and names only break ties.
#pragma once

#include "analysis/StepFinder.h"

#include <optional>
#include <vector>

namespace loopsmith {

// What a column's name says it holds.
enum class TColumnNameRole { Time, Input, Output, Index, SetPoint, None };

struct TColumnSample {
    // The column's numbers in the rows of the sample that hold a number in every column.
    std::vector<double> Values;
    TColumnNameRole Named = TColumnNameRole::None;
    // The time, a column chosen by the user or one that is no signal.
    bool Excluded = false;
};

struct TContentChoice {
    // 0-based columns, -1 where the content does not decide.
    int Input = -1;
    int Output = -1;
    // The input's step in the sample (row of its first sample at the new level), or none when
    // the input holds one level from the first row on: the record then starts with the step,
    // from 0.
    std::optional<TSignalStep> Step;
    double HeldLevel = 0.0;
};

// The input and output among columns; givenInput is a column the user chose as the input
// (-1 for none), whose step then tells the output. The rows from closeRows on are blocks
// spread over the file, between which an output may move as far as the input: there a
// column that jumps with the input is no copy of it.
TContentChoice ChooseSignalsByContent(const std::vector<TColumnSample>& columns, bool inputOpen, bool outputOpen,
                                      int givenInput, std::size_t closeRows);

// The first column that increases from row to row and is no index, or -1.
int IncreasingColumn(const std::vector<TColumnSample>& columns);

} // namespace loopsmith
