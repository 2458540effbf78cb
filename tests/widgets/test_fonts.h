#pragma once

// The window tests measure text in the faces that fontconfig gives them on Linux, on every
// system. One implementation each, in linux/ and windows/.
namespace lurrin::testing_support {

// Before the application is made: where it takes its fonts from.
void chooseTestFontFolder();

// Once it is made: the system's font names mapped onto those faces, measured as on Linux.
void mapTestFonts();

}  // namespace lurrin::testing_support
