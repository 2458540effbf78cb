/*
 * Paints a two-tone separator and has the factory that gives it its accessible role installed when
 * one is constructed.
 */
#include "window_kit/etched_line.h"

#include <QPainter>

#include "window_kit/accessible_roles.h"

namespace lurrin {

EtchedLine::EtchedLine(QWidget* parent) : QWidget(parent) {
    installWindowAccessibility();
}

void EtchedLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(0, 0, width(), 1, QColor(128, 128, 128));
    painter.fillRect(1, 1, width() - 1, 2, Qt::white);
}

}  // namespace lurrin
