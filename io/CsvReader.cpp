#include "io/CsvReader.h"

#include "io/LineReader.h"
#include "io/MeasuredRows.h"
#include "io/ShareThreads.h"

#include <algorithm>
#include <optional>

namespace loopsmith {
namespace {

// Line ends of a carriage return alone, as old Mac programs write them, outnumber the line
// feeds among the bytes read: the reading would see one long line.
bool EndsLinesWithCarriageReturns(std::string_view bytes) {
    std::size_t alone = 0;
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos; at = bytes.find('\r', at + 1))
        if (at + 1 == bytes.size() || bytes[at + 1] != '\n') ++alone;
    return alone >= 2 && alone > static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Why the start of a file (the bytes read so far, read) is no text the guess can work on,
// or nothing.
std::string StartRefusal(std::string_view start, std::string_view read) {
    if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF")
        return "Die Datei ist als UTF-16 gespeichert; bitte als UTF-8 oder ANSI speichern.";
    if (start.find('\0') != std::string_view::npos)
        return "Die Datei enthält Binärdaten und ist keine Textdatei mit Messwerten.";
    if (EndsLinesWithCarriageReturns(read))
        return "Die Zeilen der Datei enden mit einem Wagenrücklauf (CR) allein, wie ihn ältere Mac-Programme "
               "schreiben; bitte mit LF oder CR LF als Zeilenende speichern.";
    return {};
}

TMeasuredDataResult ReadCsv(TLineReader& lines, std::uint64_t totalBytes, const TCsvOptions& options,
                            const TInputFile* file, const TReadProgress& progress,
                            TCsvLineReading reading = TCsvLineReading::Quick) {
    const std::string_view start = lines.Start(CsvSampleBytes);
    if (!lines.Error().Text.empty()) return RefusedData(lines.Error());
    if (std::string refusal = StartRefusal(start, lines.Unread()); !refusal.empty())
        return RefusedData(ReadErrorAt(0, 0, refusal));
    // The threads that read a large file in shares are started while its format is guessed.
    std::optional<TShareThreads> shareThreads;
    if (file != nullptr)
        if (const std::size_t count = ShareThreadCount(file->Size()); count != 0) shareThreads.emplace(count);
    // Lines from further into the file, where a column is left to guess by its content.
    const bool columnsOpen = options.TimeColumn.empty() || options.InputColumn.empty() || options.OutputColumn.empty();
    const std::string later =
        file != nullptr && columnsOpen ? FileSpreadLines(file->Descriptor(), file->Size(), start.size()) : "";
    const TCsvFormat format = GuessCsvFormat(start, options, later);
    if (!format.Ok()) return RefusedData(ReadErrorAt(0, 0, format.ErrorText));

    std::optional<TMeasuredDataResult> parallel;
    if (shareThreads)
        parallel = ReadMeasuredRowsInParallel(*shareThreads, *file, start, format, std::nullopt, progress);
    TMeasuredDataResult result =
        parallel ? std::move(*parallel)
                 : ReadMeasuredRows(lines, totalBytes, start, format, std::nullopt, reading == TCsvLineReading::Quick);
    if (result.Ok()) {
        result.Data.Warnings.insert(result.Data.Warnings.begin(), format.Warnings.begin(), format.Warnings.end());
        result.Data.ColumnChoice = format.ColumnChoice;
    }
    return result;
}

} // namespace

TFileStart ReadFileStart(const std::filesystem::path& path) {
    TFileStart start;
    TInputFile file(path);
    if (!file.IsOpen()) {
        start.ErrorText = file.ErrorText();
        return start;
    }
    TLineReader lines(file.Reader(), file.Size(), {});
    start.Text = lines.Start(CsvSampleBytes);
    start.ErrorText = !lines.Error().Text.empty() ? lines.Error().Text : StartRefusal(start.Text, lines.Unread());
    start.Later = FileSpreadLines(file.Descriptor(), file.Size(), start.Text.size());
    return start;
}

TMeasuredDataResult ReadCsvFile(const std::filesystem::path& path, const TCsvOptions& options,
                                const TReadProgress& progress) {
    TInputFile file(path);
    if (!file.IsOpen()) return RefusedData(ReadErrorAt(0, 0, file.ErrorText()));
    // The start is read on its own before the shares of a large file are, which count their
    // bytes anew; the progress shown never goes back.
    std::uint64_t shown = 0;
    TReadProgress forward;
    if (progress)
        forward = [&progress, &shown](std::uint64_t bytesRead, std::uint64_t bytesTotal) {
            shown = std::max(shown, bytesRead);
            progress(shown, bytesTotal);
        };
    TLineReader lines(file.Reader(), file.Size(), forward);
    TMeasuredDataResult result = ReadCsv(lines, file.Size(), options, &file, forward);
    return RefusedIfChanged(file, std::move(result));
}

TMeasuredDataResult ReadCsvText(std::string_view text, const TCsvOptions& options, TCsvLineReading reading) {
    TLineReader lines(TextReader(text), text.size(), {});
    return ReadCsv(lines, text.size(), options, nullptr, {}, reading);
}

} // namespace loopsmith
