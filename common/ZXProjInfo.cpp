#include "common/ZXProjInfo.h"

#include "common/ZXConfig.h"

namespace zx {

TProjectInfo::TProjectInfo() {
    SetDefaults();
}

void TProjectInfo::SetDefaults() {
    for (std::string& line : Comment) line.clear();
    ProjectName.clear();
    Author = ZXOptions.DefaultUser;
    Department = ZXOptions.DefaultDepartment;
}

} // namespace zx
