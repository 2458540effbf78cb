#include <QApplication>
#include <QFont>

#include "test_fonts.h"

namespace lurrin::testing_support {

namespace {

// LURRIN_SYSTEM_FONTS set: the windows as a user sees them, in the faces that the system (or
// Wine's prefix) gives the names they ask for, through Windows' own platform plugin.
bool systemFonts() {
    return qEnvironmentVariableIsSet("LURRIN_SYSTEM_FONTS");
}

}  // namespace

void chooseTestFontFolder() {
    if (systemFonts()) return;
    // The offscreen plugin has only the fonts of one folder, with their own names: the tests'
    // own, and the faces that fontconfig gives the Linux run for the same names.
    qputenv("QT_QPA_FONTDIR", LURRIN_TEST_FONTS);
}

void mapTestFonts() {
    if (systemFonts()) return;
    QFont::insertSubstitution(QStringLiteral("Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans"));
    // And measured as there: fontconfig's slight hinting, where the plugin's own would round
    // every advance up to whole pixels and widen a line by a few.
    QFont font = QApplication::font();
    font.setHintingPreference(QFont::PreferVerticalHinting);
    QApplication::setFont(font);
}

}  // namespace lurrin::testing_support
