/*
 * Keeps the tests' settings in one INI file inside the folder that the caller passes. Its
 * functions hold no state and get the path from settingsFile(), so what open() writes is what
 * written() and expectSettingsHoldText() look at.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "settings_store.h"

namespace lurrin::testing_support::settings_store {
namespace {

QString settingsFile(const QString& folder) {
    return folder + QStringLiteral("/LURRIN.conf");
}

}  // namespace

// The whole store is the file in the test's folder, which goes with the folder.
void removeUserKey() {}

bool written(const QString& folder) {
    return QFile::exists(settingsFile(folder));
}

std::unique_ptr<QSettings> open(const QString& folder) {
    return std::make_unique<QSettings>(settingsFile(folder), QSettings::IniFormat);
}

void expectSettingsHoldText(const QString& folder, std::span<const TextValue> values) {
    QFile file(settingsFile(folder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settingsFile(folder).toStdString();
    const QString stored = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(stored.startsWith("[Settings]\n")) << stored.toStdString();
    for (const auto& [key, text] : values) {
        // The line feeds on both sides make the entry fill a whole line: key A with text 1 must
        // stand as "\nA=1\n", so A=12 or BA=1 does not pass.
        EXPECT_TRUE(stored.contains(QStringLiteral("\n%1=%2\n").arg(QLatin1String(key), text)))
            << key << " in " << stored.toStdString();
    }
}

std::string whyNoWriteCanBeMadeToFail() {
    return {};
}

std::string putStoreFile(const QString& folder, const QByteArray& bytes) {
    QFile file(settingsFile(folder));
    // A write that takes fewer bytes than given counts as a failure too.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return file.errorString().toStdString();
    }
    return {};
}

}  // namespace lurrin::testing_support::settings_store
