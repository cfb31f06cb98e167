// Model texts of the test tables on one line, so that CTest names and failure messages
// show the case instead of its bytes.
#pragma once

#include <string>

inline std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r') continue;
        line += c == '\n' ? std::string(" | ") : std::string(1, c);
    }
    return line;
}
