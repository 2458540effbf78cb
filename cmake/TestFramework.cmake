# GoogleTest and GoogleMock as the targets GTest::gtest_main, GTest::gmock and GTest::gmock_main.
# Natively from the installed packages; for a cross build, or where they are missing, built
# here from Debian's sources (LURRIN_GOOGLETEST_SOURCES), since the host's libraries cannot
# link for the target.

if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest QUIET)
endif()

if(NOT TARGET GTest::gtest)
    if(NOT EXISTS ${LURRIN_GOOGLETEST_SOURCES}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest not found: install libgtest-dev and libgmock-dev, or "
                            "googletest for its sources in ${LURRIN_GOOGLETEST_SOURCES}")
    endif()
    set(BUILD_GMOCK ON)
    set(INSTALL_GTEST OFF)
    add_subdirectory(${LURRIN_GOOGLETEST_SOURCES} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    foreach(library gtest gtest_main gmock gmock_main)
        if(NOT TARGET GTest::${library})
            add_library(GTest::${library} ALIAS ${library})
        endif()
    endforeach()
elseif(NOT TARGET GTest::gmock_main)
    message(FATAL_ERROR "GoogleTest is installed without GoogleMock: install libgmock-dev")
endif()

# The test programs cannot run on the build machine; list their tests when ctest runs them
# (on Windows, or through CMAKE_CROSSCOMPILING_EMULATOR) rather than while building.
if(CMAKE_CROSSCOMPILING)
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()

