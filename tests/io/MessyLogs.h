// Small text files shaped like the logs of real devices: what data-frame libraries, data
// loggers, control systems and spreadsheets write.
#pragma once

#include <string_view>

namespace loopsmith::test {

// A data frame written with its index: an unnamed first column counting the rows.
inline constexpr std::string_view DataFrameLog = ",time,u,y\n"
                                                 "0,0.0,0.0,20.1\n"
                                                 "1,0.5,40.0,20.1\n"
                                                 "2,1.0,40.0,20.4\n"
                                                 "3,1.5,40.0,21.0\n";

// A spreadsheet export: byte-order mark, quoted names, a units row, semicolons and decimal
// commas, CR LF, an integer column, and blank lines at the end.
inline constexpr std::string_view SpreadsheetLog = "\xEF\xBB\xBF\"Zeit\";\"Stellgr\xC3\xB6\xC3\x9F"
                                                   "e\";\"Temperatur\"\r\n"
                                                   "\"s\";\"%\";\"\xC2\xB0"
                                                   "C\"\r\n"
                                                   "0,0;0;20,0\r\n"
                                                   "1,0;40;20,0\r\n"
                                                   "2,0;40;20,5\r\n"
                                                   "3,0;40;21,5\r\n"
                                                   "\r\n"
                                                   "\r\n";

// A data logger: lines about the device before the header, tabs, names of a control system.
inline constexpr std::string_view LoggerLog = "Logger MX-3 Export\n"
                                              "Datum: 2026-12-01 08:00\n"
                                              "Time\tQ\tPV\n"
                                              "0.00\t0\t20.00\n"
                                              "0.10\t40\t20.00\n"
                                              "0.20\t40\t20.02\n";

// Columns separated by runs of blanks and without any header.
inline constexpr std::string_view PlainColumns = "  0.0   0.0   0.00\n"
                                                 "  0.1   1.0   0.01\n"
                                                 "  0.2   1.0   0.04\n";

} // namespace loopsmith::test
