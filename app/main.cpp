#include <QApplication>

#include "app/frmSplash.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Desktops match the windows to the installed desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.ostwick.Lurrin"));
    (new lurrin::frmSplash)->show();
    return QApplication::exec();
}
