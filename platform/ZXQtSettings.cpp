#include "platform/ZXQtSettings.h"

#include <QDir>
#include <QStringList>

namespace zx::platform {
namespace {
// A function, not a namespace-scope object: the module start reads the settings from
// another unit's initialiser, which may run before this unit's objects are constructed.
QString GeneralSettings() {
    return QStringLiteral("General Settings");
}
} // namespace

TQtSettingsReader::TQtSettingsReader()
    : FSettings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Norvalt"),
                                            QStringLiteral("Zentrix 6"))) {}

TQtSettingsReader::TQtSettingsReader(const QString& iniFile)
    : FSettings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

bool TQtSettingsReader::HasGeneralSettings() const {
    return FSettings->childGroups().contains(GeneralSettings());
}

std::optional<std::string> TQtSettingsReader::ReadString(std::string_view name) const {
    const QString key = GeneralSettings() + '/' + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const QVariant value = FSettings->value(key);
    // A list (comma-separated in the file) or any other non-text value is not a string value.
    if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString().toStdString();
}

std::string TemporaryFolder() {
    return QDir::toNativeSeparators(QDir::tempPath() + '/').toStdString();
}

void LoadOptionsFromStore(const TQtSettingsReader& store) {
    LoadOptions(store.HasGeneralSettings() ? &store : nullptr, TemporaryFolder());
}

} // namespace zx::platform
