#include "io/SampleCollector.h"

#include "io/DecimalNumber.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace loopsmith {
namespace {

std::string RowsText(std::uint64_t rows) {
    return rows == 1 ? "1 Zeile" : std::to_string(rows) + " Zeilen";
}

std::string TooManySamples(std::size_t maxSamples) {
    return "Mehr als " + std::to_string(maxSamples) + " Messwerte; so viele Werte kann der Baustein nicht halten.";
}

} // namespace

TSampleCollector::TSampleCollector(int timeColumn, int inputColumn, int outputColumn, bool timeFromZero,
                                   double timeScale, std::size_t maxSamples)
    : FTimeColumn(timeColumn), FInputColumn(inputColumn), FOutputColumn(outputColumn), FTimeFromZero(timeFromZero),
      FTimeScale(timeScale), FMaxSamples(maxSamples) {
    FData.HasInput = inputColumn != 0;
    FData.HasOutput = outputColumn != 0;
}

void TSampleCollector::Reserve(std::size_t rows) {
    rows = std::min(rows, FMaxSamples);
    FData.Time.reserve(rows);
    FData.Input.reserve(rows);
    FData.Output.reserve(rows);
}

bool TSampleCollector::Fail(std::uint64_t line, int column, const std::string& text) {
    FError = ReadErrorAt(line, column, text);
    return false;
}

bool TSampleCollector::FailDecreasing(std::uint64_t line, double time) {
    return Fail(line, FTimeColumn,
                "Die Zeit " + DecimalText(time) + " ist kleiner als die Zeit in Zeile " + std::to_string(FLastLine) +
                    "; die Zeit darf nicht abnehmen.");
}

bool TSampleCollector::AddRowGenerally(std::uint64_t line, double time, double input, double output) {
    if (FData.Time.empty() && FTimeFromZero) FTimeOrigin = time;
    const double t = (time - FTimeOrigin) * FTimeScale;
    // A time beyond the range of a double is refused as it stands: counted from a first
    // time that is as far out, it would be no number at all.
    const struct {
        double Value;
        int Column;
    } cells[] = {{std::isfinite(time) ? t : time, FTimeColumn}, {input, FInputColumn}, {output, FOutputColumn}};
    for (const auto& cell : cells)
        if (!(std::fabs(cell.Value) <= static_cast<double>(FLT_MAX)))
            return Fail(line, cell.Column,
                        "Der Wert " + DecimalText(cell.Value) +
                            " liegt außerhalb des Bereichs einfacher Genauigkeit (Betrag bis 3.4E+38).");

    const auto single = static_cast<float>(t);
    NoteRounding(line, time, std::fabs(static_cast<double>(single) - t));
    if (!FData.Time.empty()) {
        if (t < FLastTime) return FailDecreasing(line, time);
        NoteStep(t - FLastTime);
        if (single == FData.Time.back()) {
            // The later row of the same instant holds the value after it (a step logged
            // before and after), so it replaces the earlier one.
            FData.Input.back() = static_cast<float>(input);
            FData.Output.back() = static_cast<float>(output);
            FLastTime = t;
            FLastLine = line;
            ++FData.MergedRows;
            return true;
        }
    }
    if (FData.Time.size() >= FMaxSamples) return Fail(line, 0, TooManySamples(FMaxSamples));
    if (FData.Time.empty()) {
        FFirstTime = t;
        FFirstLine = line;
    }
    Append(line, t, single, input, output);
    return true;
}

bool TSampleCollector::AddRows(std::uint64_t firstLine, const TRowValues* rows, std::size_t count) {
    std::size_t k = 0;
    while (k < count) {
        // The usual rows from row k on, as many as follow each other and fit the limit,
        // written straight into the lists made long enough for all of them.
        const std::size_t size = FData.Time.size();
        const std::size_t room = size == 0 || size >= FMaxSamples ? 0 : std::min(count - k, FMaxSamples - size);
        std::size_t added = 0;
        if (room != 0) {
            FData.Time.resize(size + room);
            FData.Input.resize(size + room);
            FData.Output.resize(size + room);
            float* const times = FData.Time.data() + size;
            float* const inputs = FData.Input.data() + size;
            float* const outputs = FData.Output.data() + size;
            const double origin = FTimeOrigin, scale = FTimeScale;
            double last = FLastTime;
            float lastSingle = times[-1];
            double smallestStep = FSmallestStep;
            double largestRounding = FLargestRounding;
            std::size_t largestRoundingRow = count;
            for (; added < room; ++added) {
                const TRowValues& row = rows[k + added];
                const double t = (row[0] - origin) * scale;
                const auto single = static_cast<float>(t);
                if (!IsUsualRow(t, single, row[1], row[2], last, lastSingle)) [[unlikely]]
                    break;
                const double rounding = std::fabs(static_cast<double>(single) - t);
                if (rounding > largestRounding) {
                    largestRounding = rounding;
                    largestRoundingRow = k + added;
                }
                const double step = t - last;
                if (smallestStep == 0.0 || step < smallestStep) smallestStep = step;
                times[added] = single;
                inputs[added] = static_cast<float>(row[1]);
                outputs[added] = static_cast<float>(row[2]);
                last = t;
                lastSingle = single;
            }
            FData.Time.resize(size + added);
            FData.Input.resize(size + added);
            FData.Output.resize(size + added);
            FSmallestStep = smallestStep;
            if (largestRoundingRow != count) {
                FLargestRounding = largestRounding;
                FLargestRoundingTime = rows[largestRoundingRow][0];
                FLargestRoundingLine = firstLine + largestRoundingRow;
            }
            if (added != 0) {
                FLastTime = last;
                FLastLine = firstLine + k + added - 1;
            }
            k += added;
        }
        if (k == count) break;
        const TRowValues& row = rows[k];
        if (!AddRowGenerally(firstLine + k, row[0], row[1], row[2])) return false;
        ++k;
    }
    return true;
}

bool TSampleCollector::Join(const TSampleCollector& later, std::uint64_t lineOffset, TJoinPlace& place) {
    const TMeasuredData& next = later.FData;
    FData.DroppedRows += next.DroppedRows;
    place = TJoinPlace{FJoinedSamples, false};
    if (next.Time.empty()) return true;
    if (FJoinedSamples != 0) {
        // The first row of later meets the last row here as it would have in AddRow.
        if (later.FFirstTime < FLastTime) return FailDecreasing(later.FFirstLine + lineOffset, later.FFirstTime);
        NoteStep(later.FFirstTime - FLastTime);
        if (next.Time.front() == FLastJoinedTime) {
            ++FData.MergedRows;
            place.MergesFirst = true;
            place.FirstInput = next.Input.front();
            place.FirstOutput = next.Output.front();
        }
    } else {
        FFirstTime = later.FFirstTime;
        FFirstLine = later.FFirstLine + lineOffset;
    }
    NoteStep(later.FSmallestStep);
    NoteRounding(later.FLargestRoundingLine + lineOffset, later.FLargestRoundingTime, later.FLargestRounding);
    FData.MergedRows += next.MergedRows;
    const std::size_t kept = next.Time.size() - (place.MergesFirst ? 1 : 0);
    if (FJoinedSamples + kept > FMaxSamples) return Fail(0, 0, TooManySamples(FMaxSamples));
    FJoinedSamples += kept;
    FLastJoinedTime = next.Time.back();
    FLastTime = later.FLastTime;
    FLastLine = later.FLastLine + lineOffset;
    return true;
}

void TSampleCollector::SizeListForJoin(int list, std::size_t rows) {
    std::vector<float>* const lists[JoinedLists] = {&FData.Time, &FData.Input, &FData.Output};
    lists[list]->resize(std::min(rows, FMaxSamples));
}

void TSampleCollector::FitJoinedLists() {
    FData.Time.resize(FJoinedSamples);
    FData.Input.resize(FJoinedSamples);
    FData.Output.resize(FJoinedSamples);
}

void TSampleCollector::Place(const TSampleCollector& share, const TJoinPlace& place) {
    const std::size_t skip = place.MergesFirst ? 1 : 0;
    const auto copy = [&](const std::vector<float>& from, std::vector<float>& to) {
        if (from.size() > skip)
            std::copy(from.begin() + static_cast<std::ptrdiff_t>(skip), from.end(),
                      to.begin() + static_cast<std::ptrdiff_t>(place.First));
    };
    copy(share.FData.Time, FData.Time);
    copy(share.FData.Input, FData.Input);
    copy(share.FData.Output, FData.Output);
}

void TSampleCollector::PlaceSeam(const TJoinPlace& place) {
    if (!place.MergesFirst) return;
    FData.Input[place.First - 1] = place.FirstInput;
    FData.Output[place.First - 1] = place.FirstOutput;
}

TMeasuredDataResult TSampleCollector::Finish() {
    TMeasuredDataResult result;
    if (FSmallestStep > 0.0 && FLargestRounding > MaxTimeRoundingShare * FSmallestStep) {
        const auto single = static_cast<float>((FLargestRoundingTime - FTimeOrigin) * FTimeScale);
        const float spacing =
            std::nextafter(std::fabs(single), std::numeric_limits<float>::infinity()) - std::fabs(single);
        std::string text =
            "Die Zeit " + DecimalText(FLargestRoundingTime) +
            " lässt sich in einfacher Genauigkeit nur in Schritten von " + DecimalText(static_cast<double>(spacing)) +
            " s halten, der kleinste Zeitschritt der Datei ist aber " + DecimalText(FSmallestStep) + " s.";
        text += FTimeFromZero ? " Die Aufzeichnung ist für ihre Länge zu fein abgetastet."
                              : " Die Zeit ab dem ersten Wert zu zählen behebt das, wenn sie weit von 0 beginnt.";
        result.Error = ReadErrorAt(FLargestRoundingLine, FTimeColumn, text);
        result.Error.TimeFromZeroHelps = !FTimeFromZero;
        return result;
    }
    if (FData.Time.size() < 2) {
        std::string text = "Die Datei enthält weniger als zwei Messwerte.";
        if (FData.DroppedRows != 0)
            text += " " + RowsText(FData.DroppedRows) + " mit fehlenden Werten wurden übersprungen.";
        result.Error = ReadErrorAt(0, 0, text);
        return result;
    }
    if (FData.MergedRows != 0)
        FData.Warnings.push_back(RowsText(FData.MergedRows) +
                                 " mit der Zeit der Zeile davor zusammengefasst (die spätere gilt).");
    if (FData.DroppedRows != 0)
        FData.Warnings.push_back(RowsText(FData.DroppedRows) + " mit leeren Zellen oder NaN übersprungen.");
    result.Data = std::move(FData);
    return result;
}

} // namespace loopsmith
