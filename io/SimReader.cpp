#include "io/SimReader.h"

#include "io/LineReader.h"
#include "io/MeasuredRows.h"

namespace loopsmith {
namespace {

constexpr char SimCommentMark = '!';
constexpr std::size_t SimStartBytes = 64 * 1024;

TCsvFormat SimFormat(TSimSignal signal) {
    TCsvFormat format;
    format.Separator = BlankSeparator;
    format.Decimal = '.';
    format.ColumnCount = 2;
    format.TimeColumn = 0;
    format.InputColumn = signal == TSimSignal::Input ? 1 : -1;
    format.OutputColumn = signal == TSimSignal::Output ? 1 : -1;
    return format;
}

TMeasuredDataResult ReadSim(TLineReader& lines, std::uint64_t totalBytes, TSimSignal signal) {
    const std::string_view start = lines.Start(SimStartBytes);
    if (!lines.Error().Text.empty()) return RefusedData(lines.Error());
    return ReadMeasuredRows(lines, totalBytes, start, SimFormat(signal), SimCommentMark);
}

// The error of a file of a pair, naming which file it is.
TMeasuredDataResult RefusedFile(const char* which, const std::filesystem::path& path, TReadError error) {
    error.Text = std::string(which) + " \"" + path.string() + "\": " + error.Text;
    return RefusedData(std::move(error));
}

} // namespace

TMeasuredDataResult ReadSimFile(const std::filesystem::path& path, TSimSignal signal) {
    TInputFile file(path);
    if (!file.IsOpen()) return RefusedData(ReadErrorAt(0, 0, file.ErrorText()));
    TLineReader lines(file.Reader(), file.Size(), {});
    TMeasuredDataResult result = ReadSim(lines, file.Size(), signal);
    return RefusedIfChanged(file, std::move(result));
}

TMeasuredDataResult ReadSimText(std::string_view text, TSimSignal signal) {
    TLineReader lines(TextReader(text), text.size(), {});
    return ReadSim(lines, text.size(), signal);
}

TMeasuredDataResult ReadSimFiles(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath) {
    TMeasuredDataResult input = ReadSimFile(inputPath, TSimSignal::Input);
    if (!input.Ok()) return RefusedFile("Eingangssignal", inputPath, input.Error);
    TMeasuredDataResult output = ReadSimFile(outputPath, TSimSignal::Output);
    if (!output.Ok()) return RefusedFile("Ausgangssignal", outputPath, output.Error);
    if (input.Data.Time != output.Data.Time)
        return RefusedData(
            ReadErrorAt(0, 0,
                        "Die Zeitachsen der beiden SIM-Dateien stimmen nicht überein (" +
                            std::to_string(input.Data.Time.size()) + " und " + std::to_string(output.Data.Time.size()) +
                            " Messwerte); Eingangs- und Ausgangssignal müssen aus derselben Aufzeichnung stammen."));
    TMeasuredData& data = input.Data;
    data.Output = std::move(output.Data.Output);
    data.HasOutput = true;
    data.MergedRows += output.Data.MergedRows;
    data.DroppedRows += output.Data.DroppedRows;
    for (std::string& warning : data.Warnings) warning.insert(0, "Eingangssignal: ");
    for (const std::string& warning : output.Data.Warnings) data.Warnings.push_back("Ausgangssignal: " + warning);
    return input;
}

} // namespace loopsmith
