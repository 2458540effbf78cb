# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: with the win32 one libstdc++ has no std::mutex, which GoogleTest and
# Qt need.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# The static Qt for Windows that scripts/build-qt-windows.sh builds, when given: its prefix is
# searched like the mingw-w64 root, and Qt's tools (moc, rcc, uic) are Debian's, for the host.
# Read from the environment too, since CMake reads this file again for each try_compile.
if(NOT LURRIN_QT_WINDOWS_PREFIX AND DEFINED ENV{LURRIN_QT_WINDOWS_PREFIX})
    set(LURRIN_QT_WINDOWS_PREFIX "$ENV{LURRIN_QT_WINDOWS_PREFIX}")
endif()
if(LURRIN_QT_WINDOWS_PREFIX)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${LURRIN_QT_WINDOWS_PREFIX}")
    list(PREPEND CMAKE_PREFIX_PATH "${LURRIN_QT_WINDOWS_PREFIX}")
    set(QT_HOST_PATH /usr CACHE PATH "Where the Qt host tools are")
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
        "Where the Qt host tools' CMake files are")
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LURRIN_QT_WINDOWS_PREFIX)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthreads linked in, so the programs need no DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# CTest runs the test programs under Wine (packages wine and wine64); the script strips the CR
# of Windows line ends, which CTest's GoogleTest discovery would take into the test names.
get_filename_component(_lurrin_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_lurrin_wine_run}")
