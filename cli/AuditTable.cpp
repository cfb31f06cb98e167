#include "cli/AuditTable.h"

#include "report/LoopReportData.h"

#include <algorithm>

namespace loopsmith::cli {
namespace {

using C = TAuditColumn;

struct TColumnSpec {
    std::string_view Heading;
    // The column's name in the address "index.html#sort=…".
    std::string_view Key;
};

constexpr std::array<TColumnSpec, AuditColumnCount> Columns{{
    {"Datei", "file"},
    {"Name", "name"},
    {"Streckentyp", "type"},
    {"Modell", "model"},
    {"Fit %", "fit"},
    {"Rauschen", "noise"},
    {"Warnungen", "warnings"},
    {"Empfehlung", "method"},
    {"Regler", "controller"},
    {"KR", "KR"},
    {"TN", "TN"},
    {"TV", "TV"},
    {"Ms", "Ms"},
    {"Überschwingen %", "overshoot"},
    {"Ausregelzeit 2 %", "settling"},
    {"Meldung", "message"},
}};

std::string CsvCell(std::string_view cell) {
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(cell);
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// The records of an RFC 4180 text; false where a quoted cell does not end.
bool CsvRecords(std::string_view text, std::vector<std::vector<std::string>>& records) {
    std::vector<std::string> record;
    std::string cell;
    bool quoted = false, cellStarted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"')
                cell += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else
                quoted = false;
            continue;
        }
        if (c == '"' && !cellStarted) {
            quoted = cellStarted = true;
        } else if (c == ',') {
            record.push_back(std::move(cell));
            cell.clear();
            cellStarted = false;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            record.push_back(std::move(cell));
            records.push_back(std::move(record));
            record.clear();
            cell.clear();
            cellStarted = false;
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    if (quoted) return false;
    if (cellStarted || !record.empty()) {
        record.push_back(std::move(cell));
        records.push_back(std::move(record));
    }
    return true;
}

constexpr std::string_view Style =
    R"(body{font-family:"Liberation Sans",Arial,sans-serif;font-size:13px;margin:16px;color:#202020}
h1{font-size:20px;margin:0 0 4px}
p.summary{margin:0 0 12px;color:#505050}
table{border-collapse:collapse}
th,td{border:1px solid #c8c8c8;padding:3px 6px;text-align:left;vertical-align:middle}
th{background:#e8ecf4;cursor:pointer;white-space:nowrap;user-select:none}
th.asc::after{content:" \25B2"}
th.desc::after{content:" \25BC"}
td.number{text-align:right;font-variant-numeric:tabular-nums}
td.warnings{min-width:24em;max-width:44em;font-size:11px}
tr.failed td{background:#fbe9e7}
td.thumb{padding:1px}
td.thumb img{display:block})";

// A click on a heading sorts by its column, numbers as numbers and empty cells last; a
// second click reverses. "#sort=<key>" clicks the heading of that column on opening.
constexpr std::string_view Script = R"(function sortKey(cell){
  const text=cell.textContent.trim();
  if(text===''||text==='–')return null;
  const number=Number(text.replace(/\s/g,''));
  return Number.isNaN(number)?text.toLowerCase():number;
}
function sortBy(th){
  const table=th.closest('table');
  const body=table.tBodies[0];
  const column=th.cellIndex;
  const ascending=th.getAttribute('aria-sort')!=='ascending';
  for(const other of table.tHead.rows[0].cells){other.removeAttribute('aria-sort');other.className='';}
  th.setAttribute('aria-sort',ascending?'ascending':'descending');
  th.className=ascending?'asc':'desc';
  const rows=Array.from(body.rows);
  rows.sort((a,b)=>{
    const x=sortKey(a.cells[column]),y=sortKey(b.cells[column]);
    if(x===null||y===null)return (x===null)-(y===null);
    const order=typeof x===typeof y?(x<y?-1:x>y?1:0):(typeof x==='number'?-1:1);
    return ascending?order:-order;
  });
  for(const row of rows)body.appendChild(row);
}
for(const th of document.querySelectorAll('thead th[data-key]'))th.addEventListener('click',()=>sortBy(th));
const wanted=new URLSearchParams(location.hash.slice(1)).get('sort');
if(wanted){const th=document.querySelector('thead th[data-key="'+wanted+'"]');if(th)th.click();})";

bool NumericColumn(C column) {
    switch (column) {
        case C::Fit:
        case C::Noise:
        case C::KR:
        case C::TN:
        case C::TV:
        case C::Ms:
        case C::Overshoot:
        case C::Settling: return true;
        default: return false;
    }
}

} // namespace

std::string_view AuditHeading(TAuditColumn column) {
    return Columns[static_cast<std::size_t>(column)].Heading;
}

std::string AuditCsv(const std::vector<TAuditRow>& rows) {
    std::string csv;
    for (std::size_t c = 0; c < AuditColumnCount; ++c) csv += (c ? "," : "") + CsvCell(Columns[c].Heading);
    csv += "\r\n";
    for (const TAuditRow& row : rows) {
        for (std::size_t c = 0; c < AuditColumnCount; ++c) csv += (c ? "," : "") + CsvCell(row.Cells[c]);
        csv += "\r\n";
    }
    return csv;
}

TAuditCsvRead ReadAuditCsv(std::string_view text) {
    TAuditCsvRead read;
    std::vector<std::vector<std::string>> records;
    if (!CsvRecords(text, records)) {
        read.Error = "Ein Feld in Anführungszeichen endet nicht.";
        return read;
    }
    bool headingFits = !records.empty() && records[0].size() == AuditColumnCount;
    for (std::size_t c = 0; headingFits && c < AuditColumnCount; ++c) headingFits = records[0][c] == Columns[c].Heading;
    if (!headingFits) {
        read.Error = "Die erste Zeile ist nicht die Kopfzeile einer Übersicht von \"loopsmith audit\".";
        return read;
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != AuditColumnCount) {
            read.Error = "Zeile " + std::to_string(r + 1) + " hat " + std::to_string(records[r].size()) + " statt " +
                         std::to_string(AuditColumnCount) + " Felder.";
            read.Rows.clear();
            return read;
        }
        TAuditRow row;
        std::move(records[r].begin(), records[r].end(), row.Cells.begin());
        read.Rows.push_back(std::move(row));
    }
    return read;
}

std::string AuditIndexHtml(const std::vector<TAuditRow>& rows, std::string_view title) {
    const std::size_t failed = static_cast<std::size_t>(
        std::count_if(rows.begin(), rows.end(), [](const TAuditRow& r) { return !r.Analysed(); }));
    std::string html = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       HtmlEscaped(title) + "</title>\n<style>\n" + std::string(Style) +
                       "\n</style>\n</head>\n<body>\n";
    html += "<h1>" + HtmlEscaped(title) + "</h1>\n<p class=\"summary\">" + std::to_string(rows.size()) +
            (rows.size() == 1 ? " Messung" : " Messungen");
    if (failed > 0) html += ", davon " + std::to_string(failed) + " nicht auswertbar";
    html += ". Ein Klick auf eine Spaltenüberschrift sortiert nach ihr.</p>\n<table>\n<thead><tr><th>Verlauf</th>";
    for (std::size_t c = 0; c < AuditColumnCount; ++c) {
        if (static_cast<C>(c) == C::Name) continue;
        html += "<th data-key=\"" + std::string(Columns[c].Key) + "\">" + HtmlEscaped(Columns[c].Heading) + "</th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    for (const TAuditRow& row : rows) {
        const std::string name = HtmlEscaped(row[C::Name]);
        html += row.Analysed() ? "<tr>" : "<tr class=\"failed\">";
        html += row.Analysed()
                    ? "<td class=\"thumb\"><img src=\"" + name + ".svg\" width=\"160\" height=\"48\" alt=\"\"></td>"
                    : "<td class=\"thumb\"></td>";
        for (std::size_t c = 0; c < AuditColumnCount; ++c) {
            const auto column = static_cast<C>(c);
            if (column == C::Name) continue;
            const std::string cell = HtmlEscaped(row.Cells[c]);
            if (column == C::File && row.Analysed())
                html.append("<td><a href=\"").append(name).append(".html\">").append(cell).append("</a></td>");
            else if (NumericColumn(column))
                html += "<td class=\"number\">" + cell + "</td>";
            else if (column == C::Warnings)
                html += "<td class=\"warnings\">" + cell + "</td>";
            else
                html += "<td>" + cell + "</td>";
        }
        html += "</tr>\n";
    }
    html += "</tbody>\n</table>\n<script>\n" + std::string(Script) + "\n</script>\n</body>\n</html>\n";
    return html;
}

std::string UniqueReportName(const std::filesystem::path& path, std::vector<std::string>& taken) {
    std::string stem;
    for (unsigned char c : path.stem().string()) {
        // ASCII letters, digits and a few marks stay, so that the name works in a link and on
        // every file system a part of the audit may be copied to.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        stem += plain ? static_cast<char>(c) : '_';
    }
    if (stem.empty() || stem == "index" || stem == "summary" || stem.front() == '.') stem = "messung" + stem;
    std::string name = stem;
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n)
        name = stem + "-" + std::to_string(n);
    taken.push_back(name);
    return name;
}

} // namespace loopsmith::cli
