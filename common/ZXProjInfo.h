// The project information that the family's files carry in their header: a project name,
// author, department and five comment lines.
#pragma once

#include <array>
#include <string>

namespace zx {

class TProjectInfo {
public:
    static constexpr int CommentLines = 5;

    // A new block holds the defaults.
    TProjectInfo();

    // Every text empty, then author and department from the options "Default User" and
    // "Default Department".
    void SetDefaults();

    // No text contains a line break.
    std::array<std::string, CommentLines> Comment;
    std::string ProjectName; // "Projektbezeichnung"
    std::string Author;      // "Bearbeiter"
    std::string Department;  // "Abteilung"

    bool operator==(const TProjectInfo&) const = default;
};

} // namespace zx
