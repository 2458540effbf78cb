# Every cache variable of the project, in one place. The presets in CMakePresets.json set them
# for each build that ./dev.sh makes.

# --- What the windows show --------------------------------------------------------------------
set(LURRIN_WEB_ADDRESS "www.ostwick.example" CACHE STRING "The maker's web address")
set(LURRIN_CONTACT_EMAIL "info@ostwick.example" CACHE STRING "The maker's contact e-mail address")

# --- What is built ----------------------------------------------------------------------------
option(LURRIN_BUILD_TESTS "Build the tests" ON)
# Off by default, so that a plain build needs no libbenchmark-dev; the test preset builds them.
option(LURRIN_BUILD_BENCHMARKS "Build the benchmarks (needs libbenchmark-dev)" OFF)
option(LURRIN_LOGIC_ONLY "Build only what needs no Qt" OFF)
option(LURRIN_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

# --- How it is built --------------------------------------------------------------------------
# Off by default, so that a newer compiler's new warnings do not stop a plain build; the presets
# that ./dev.sh test builds turn it on.
option(LURRIN_WARNINGS_AS_ERRORS "Make compiler warnings errors" OFF)
option(LURRIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
set(LURRIN_GOOGLETEST_SOURCES /usr/src/googletest CACHE PATH
    "GoogleTest's sources, built when cross-compiling or when no GoogleTest is installed")

# --- Where an installed LURRIN looks ----------------------------------------------------------
if(NOT WIN32)
    # The machine-wide registry stand-in on Linux; Windows has the real registry.
    include(GNUInstallDirs)
    set(LURRIN_MACHINE_REGISTRY "${CMAKE_INSTALL_FULL_SYSCONFDIR}/lurrin/machine.reg"
        CACHE STRING "The registry file an installed LURRIN reads")
endif()
