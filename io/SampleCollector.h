// The rules every reader applies to the rows it has read: times must not decrease, rows
// with the same time merge (the later one wins), rows with a missing value are left out,
// values must fit single precision and the time its resolution, and the block's lists must
// be able to count the samples.
#pragma once

#include "io/MeasuredData.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace loopsmith {

// The error of a time rounded to single precision must stay below this share of the
// smallest time step, so that steps keep their length within a few per cent.
inline constexpr double MaxTimeRoundingShare = 0.1;

class TSampleCollector {
public:
    // The 1-based columns of the three signals name the cells in messages (0 for a signal
    // the file does not hold). The times of the file are in units of timeScale seconds;
    // messages quote them as the file has them. maxSamples is the limit of the block's
    // lists; tests lower it.
    TSampleCollector(int timeColumn, int inputColumn, int outputColumn, bool timeFromZero, double timeScale = 1.0,
                     std::size_t maxSamples = MaxMeasuredSamples);

    void Reserve(std::size_t rows);
    // Adds the row of line; false with Error() set when the row refuses the file (a value
    // beyond single precision, infinite ones included, or a time before the last).
    // Inline for the usual row (a later time, values in range, the lists below their limit),
    // which is all but a few rows of a file; the others take the general way.
    bool AddRow(std::uint64_t line, double time, double input, double output) {
        const double t = (time - FTimeOrigin) * FTimeScale;
        const auto single = static_cast<float>(t);
        const std::size_t count = FData.Time.size();
        if (count == 0 || count >= FMaxSamples || !IsUsualRow(t, single, input, output, FLastTime, FData.Time.back()))
            return AddRowGenerally(line, time, input, output);
        NoteRounding(line, time, std::fabs(static_cast<double>(single) - t));
        NoteStep(t - FLastTime);
        Append(line, t, single, input, output);
        return true;
    }
    // The time, input and output of one row, for AddRows.
    using TRowValues = std::array<double, 3>;
    // Adds the rows of count consecutive lines from firstLine on, as AddRow does one after
    // the other; false with Error() set when a row refuses the file, the rows before it
    // added. A reader that takes many lines at a time hands them over in one go, so that
    // the usual rows are added with the collector's state kept in registers.
    bool AddRows(std::uint64_t firstLine, const TRowValues* rows, std::size_t count);
    // Counts a row left out for a missing value.
    void DropRow() { ++FData.DroppedRows; }

    // Joining the collectors of a file's shares, read at the same time, into this one
    // without copying their samples more than once. Join takes the collector of the rows
    // that follow those joined so far, whose line numbers count from lineOffset + 1, and
    // takes over its counts and checks as if its rows had been added here; it tells where
    // the samples of later go. False with Error() set when the first row of later refuses
    // the file.
    struct TJoinPlace {
        std::size_t First = 0;    // the place of later's first sample in the joined lists
        bool MergesFirst = false; // later's first sample replaces the last one before it
        float FirstInput = 0.0f;  // the values of that sample, when it does
        float FirstOutput = 0.0f;
    };
    bool Join(const TSampleCollector& later, std::uint64_t lineOffset, TJoinPlace& place);
    // Sizes one of the lists (0 time, 1 input, 2 output) for the rows expected while the
    // shares are read: each list by a thread of its own, since making fresh memory ready
    // takes about as long as reading a share. Joining then only trims the lists.
    static constexpr int JoinedLists = 3;
    void SizeListForJoin(int list, std::size_t rows);
    std::size_t JoinedSamples() const { return FJoinedSamples; }
    // After the last Join: sizes the lists for the samples joined.
    void FitJoinedLists();
    // Copies the samples of a joined share to their place; several threads may place
    // different shares at once. Then, share after share in the order of the file, PlaceSeam
    // lets a merged first sample replace the last one before it.
    void Place(const TSampleCollector& share, const TJoinPlace& place);
    void PlaceSeam(const TJoinPlace& place);

    // Checks that single precision keeps the time steps of the file (rows it makes equal
    // are merged by then, but they count) and hands over the samples with the counts and warnings;
    // an error when the rows do not make a record.
    TMeasuredDataResult Finish();

    const TReadError& Error() const { return FError; }

private:
    bool AddRowGenerally(std::uint64_t line, double time, double input, double output);
    // A row whose time t (single rounded) is later than the last one and apart from it in
    // single precision, and whose values lie in the range of single precision.
    static bool IsUsualRow(double t, float single, double input, double output, double lastTime, float lastSingle) {
        constexpr auto Largest = static_cast<double>(FLT_MAX);
        return t > lastTime && std::fabs(t) <= Largest && std::fabs(input) <= Largest && std::fabs(output) <= Largest &&
               single != lastSingle;
    }
    // A new sample at the time t (single rounded) of line; always inline, since the usual
    // row adds one for every line of a file.
    [[gnu::always_inline]] void Append(std::uint64_t line, double t, float single, double input, double output) {
        FData.Time.push_back(single);
        FData.Input.push_back(static_cast<float>(input));
        FData.Output.push_back(static_cast<float>(output));
        FLastTime = t;
        FLastLine = line;
    }
    bool Fail(std::uint64_t line, int column, const std::string& text);
    bool FailDecreasing(std::uint64_t line, double time);
    // A step between two times; the smallest step above zero is kept.
    void NoteStep(double step) {
        if (step > 0.0 && (FSmallestStep == 0.0 || step < FSmallestStep)) FSmallestStep = step;
    }
    void NoteRounding(std::uint64_t line, double time, double rounding) {
        if (rounding > FLargestRounding) {
            FLargestRounding = rounding;
            FLargestRoundingTime = time;
            FLargestRoundingLine = line;
        }
    }

    int FTimeColumn;
    int FInputColumn;
    int FOutputColumn;
    bool FTimeFromZero;
    double FTimeScale;
    std::size_t FMaxSamples;
    TMeasuredData FData;
    TReadError FError;

    double FTimeOrigin = 0.0;
    double FFirstTime = 0.0;
    std::uint64_t FFirstLine = 0;
    double FLastTime = 0.0;
    std::uint64_t FLastLine = 0;
    double FSmallestStep = 0.0;
    double FLargestRounding = 0.0;
    double FLargestRoundingTime = 0.0;
    std::uint64_t FLargestRoundingLine = 0;
    // What Join has joined: the number of samples and the last of their times.
    std::size_t FJoinedSamples = 0;
    float FLastJoinedTime = 0.0f;
};

} // namespace loopsmith
