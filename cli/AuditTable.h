// The table of an audit: one row per log with what an engineer scans a plant's loops for
// (type, model and fit, noise, warnings, the recommended rule with its parameters and loop
// figures), written as summary.csv and as the sortable index.html, and read back from a
// summary.csv so that audits made on other machines can be joined.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace loopsmith::cli {

enum class TAuditColumn {
    File,
    Name,
    Type,
    Model,
    Fit,
    Noise,
    Warnings,
    Method,
    Controller,
    KR,
    TN,
    TV,
    Ms,
    Overshoot,
    Settling,
    Message,
};
inline constexpr std::size_t AuditColumnCount = static_cast<std::size_t>(TAuditColumn::Message) + 1;

// The German heading of a column, as summary.csv and index.html show it.
std::string_view AuditHeading(TAuditColumn column);

struct TAuditRow {
    // Each cell as it is shown; Name is the file name (without extension) of the log's
    // report and thumbnail in the audit's folder.
    std::array<std::string, AuditColumnCount> Cells;
    std::string& operator[](TAuditColumn c) { return Cells[static_cast<std::size_t>(c)]; }
    const std::string& operator[](TAuditColumn c) const { return Cells[static_cast<std::size_t>(c)]; }
    // A log that could not be read or analysed has only its file and its message.
    bool Analysed() const { return (*this)[TAuditColumn::Message].empty(); }
};

// summary.csv: a heading line, then a row per log; comma-separated, quoted where a cell
// holds a comma, a quote or a line break (quotes doubled), UTF-8, lines ending in CR LF.
std::string AuditCsv(const std::vector<TAuditRow>& rows);
// The rows of a summary.csv that AuditCsv wrote, or the German reason why text is none.
struct TAuditCsvRead {
    std::vector<TAuditRow> Rows;
    std::string Error;
};
TAuditCsvRead ReadAuditCsv(std::string_view text);

// index.html: the table, sortable by a click on any heading (a second click reverses),
// each row with its thumbnail <Name>.svg and a link to its report <Name>.html; the address
// "index.html#sort=KR" sorts by that column on opening, as a click on it would.
std::string AuditIndexHtml(const std::vector<TAuditRow>& rows, std::string_view title);

// A file name for the log at path (its stem, with characters that are awkward in a link
// replaced) that none of taken holds yet; it is added to taken.
std::string UniqueReportName(const std::filesystem::path& path, std::vector<std::string>& taken);

} // namespace loopsmith::cli
