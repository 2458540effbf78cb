#include "main_window/user_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "build_info.h"
#include "platform/services.h"
#include "window_kit/qt_text.h"

namespace lurrin {

std::unique_ptr<QSettings> openUserSettings() {
    const std::u16string key = platform::userSettingsRegistryKey(kApplicationTitle);
    // Named by its key rather than as organisation and application: QSettings would put an
    // application-less store under Software\LURRIN\OrganizationDefaults.
    if (!key.empty()) return std::make_unique<QSettings>(toQString(key), QSettings::NativeFormat);
    return std::make_unique<QSettings>(toQString(kApplicationTitle));
}

QString whyUserSettingsCannotBeWritten(const QSettings& settings) {
    if (!platform::userSettingsRegistryKey(kApplicationTitle).empty()) {
        return QStringLiteral("the registry refused the write");
    }
    // Trying the same write by hand tells why.
    const QString path = settings.fileName();
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return QStringLiteral("its folder cannot be created");
    }
    // QSettings will not replace a file it may not open for writing.
    if (QFile existing(path); existing.exists() && !existing.open(QIODevice::ReadWrite)) {
        return existing.errorString();
    }
    QSaveFile probe(path);
    probe.setDirectWriteFallback(false);
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
    if (probe.write("\n", 1) != 1 || !probe.flush()) return probe.errorString();
    probe.cancelWriting();
    return QStringLiteral("the file could not be written");
}

}  // namespace lurrin
