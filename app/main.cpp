#include <QApplication>

#include "app/frmSplash.h"
#include "platform/services.h"

int main(int argc, char* argv[]) {
    lurrin::platform::prepareThisProcess();
    QApplication application(argc, argv);
    // Desktops match the windows to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ostwick.Lurrin"));
    (new lurrin::frmSplash)->show();
    return QApplication::exec();
}
