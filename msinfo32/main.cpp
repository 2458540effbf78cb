/*
 * Creates the application before the window, whose default rows read the screen.
 */
#include <QApplication>

#include "msinfo32/summary_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    lurrin::msinfo::SummaryWindow window;
    window.show();
    return application.exec();
}
