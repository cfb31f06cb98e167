// The CSV reader of measured data with any text and any choice of dialect and columns.
#include "fuzz/MeasuredDataChecks.h"
#include "io/CsvReader.h"

using loopsmith::fuzz::TFuzzInput;

namespace {

// The choices the import dialog offers, taken from the first bytes; 0 leaves one to the guess.
loopsmith::TCsvOptions Options(TFuzzInput& input) {
    static constexpr char Separators[] = {0, ',', ';', '\t', loopsmith::BlankSeparator};
    static constexpr char Decimals[] = {0, '.', ','};
    loopsmith::TCsvOptions options;
    const std::uint8_t choice = input.Byte();
    if (const char separator = Separators[choice % 5]) options.Separator = separator;
    if (const char decimal = Decimals[(choice / 5) % 3]) options.Decimal = decimal;
    if (choice & 0x80) options.HeaderLines = input.Byte() % 8;
    options.TimeFromZero = input.Bool();
    // A column by number, by a name, as "not in the file", or guessed.
    for (std::string* column : {&options.TimeColumn, &options.InputColumn, &options.OutputColumn}) {
        const std::uint8_t pick = input.Byte();
        if (pick < 128) continue;
        if (pick < 192)
            *column = std::to_string(pick % 6);
        else if (pick < 224)
            *column = std::string(loopsmith::NoColumn);
        else
            *column = input.ShortText(8);
    }
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzzInput input(data, size);
    const loopsmith::TCsvOptions options = Options(input);
    const std::string text = input.Rest();
    const loopsmith::TMeasuredDataResult result = loopsmith::ReadCsvText(text, options);
    const std::string detail = "csv \"" + text + "\"";
    loopsmith::fuzz::CheckMeasuredData(text, result, detail);
    // The plain lines read straight from the buffer give what reading every line cell by
    // cell gives, to the last sample, count, warning and message.
    const loopsmith::TMeasuredDataResult reference =
        loopsmith::ReadCsvText(text, options, loopsmith::TCsvLineReading::CellByCell);
    FUZZ_CHECK(result.Error.Text == reference.Error.Text,
               detail + " quick: " + result.Error.Text + " cell by cell: " + reference.Error.Text);
    FUZZ_CHECK(result.Error.Line == reference.Error.Line && result.Error.Column == reference.Error.Column, detail);
    FUZZ_CHECK(result.Data.Time == reference.Data.Time && result.Data.Input == reference.Data.Input &&
                   result.Data.Output == reference.Data.Output,
               detail);
    FUZZ_CHECK(result.Data.MergedRows == reference.Data.MergedRows &&
                   result.Data.DroppedRows == reference.Data.DroppedRows &&
                   result.Data.Warnings == reference.Data.Warnings,
               detail);
    return 0;
}
