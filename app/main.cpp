#include <QApplication>

#include "app/frmSplash.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    (new lurrin::frmSplash)->show();
    return QApplication::exec();
}
