// The family settings store: an INI file in the user's configuration folder
// (organisation "Norvalt", application "Zentrix 6"), read only.
#pragma once

#include "common/ZXConfig.h"

#include <QSettings>
#include <QString>
#include <memory>

namespace zx::platform {

class TQtSettingsReader final : public ISettingsReader {
public:
    // The user's store, or an explicit INI file (tests point this at a temporary folder).
    TQtSettingsReader();
    explicit TQtSettingsReader(const QString& iniFile);

    // False when the store has no group "General Settings".
    bool HasGeneralSettings() const;
    std::optional<std::string> ReadString(std::string_view name) const override;

private:
    std::unique_ptr<QSettings> FSettings;
};

// Reads ZXOptions from the user's store, with the platform's temporary folder as the
// default of "Temp Path".
void LoadOptionsFromStore(const TQtSettingsReader& store);
std::string TemporaryFolder();

} // namespace zx::platform
