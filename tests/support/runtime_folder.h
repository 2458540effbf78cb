#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace lurrin::testing_support {

// Before the application is made. Where the session names no runtime folder, Qt makes one in
// the temporary folder and leaves it there; a test program gets `folder`, in the build tree,
// private to the user as Qt wants it. Windows has no use for it.
inline void chooseRuntimeFolder(const QString& folder) {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

}  // namespace lurrin::testing_support
