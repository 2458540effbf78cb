#include <gmock/gmock.h>

#include <QApplication>

#include "support/runtime_folder.h"
#include "test_fonts.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    // Listing the tests needs no display; CTest asks for the list at build time.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    lurrin::testing_support::chooseRuntimeFolder(QStringLiteral(LURRIN_TEST_RUNTIME));
    lurrin::testing_support::chooseTestFontFolder();
    QApplication application(argc, argv);
    lurrin::testing_support::mapTestFonts();
    return RUN_ALL_TESTS();
}
