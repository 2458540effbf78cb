#include "test_fonts.h"

namespace lurrin::testing_support {

// fontconfig already gives the faces, by their names, and measures them itself.
void chooseTestFontFolder() {}
void mapTestFonts() {}

}  // namespace lurrin::testing_support
