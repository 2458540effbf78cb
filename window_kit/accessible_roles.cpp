/*
 * Gives Qt the accessible roles of an etched line and of a plain top-level widget, through a
 * factory that the first call of installWindowAccessibility registers.
 */
#include "window_kit/accessible_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace lurrin {

namespace {

QAccessibleInterface* roleFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("lurrin::EtchedLine")) {
        return new QAccessibleWidget(widget, QAccessible::Separator);
    }
    // Reached only by classes that no interface of their own answered for.
    if (className == QLatin1String("QWidget") && widget->isWindow()) {
        // A plain QWidget inside a window fails the test above and is left to the other factories.
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

void installWindowAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(roleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace lurrin
