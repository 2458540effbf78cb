# The same commit gives the same bytes, built in any folder at any time: the programs, the
# Debian package, the Windows installer and the ZIP. What would differ is kept out:
# - times: the linker's PE time stamp, rcc's times of the resource files and the times that
#   CPack's archives keep of each file are all SOURCE_DATE_EPOCH (the installer keeps none,
#   cmake/WindowsPackage.cmake). A value set when configuring is kept; else it is the time of
#   the last commit, or, outside git, that of this file (as a source archive unpacks it);
# - build paths: the source and build folders are mapped to fixed names in whatever the
#   compiler records of them (file names of macros, debug information).
# Included by the top CMakeLists.txt; the compiler's options go on lurrin_warnings, which every
# target links.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(LURRIN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(LURRIN_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(Git_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                        OUTPUT_VARIABLE LURRIN_SOURCE_DATE_EPOCH
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT LURRIN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(TIMESTAMP ${CMAKE_CURRENT_LIST_FILE} LURRIN_SOURCE_DATE_EPOCH "%s" UTC)
    endif()
endif()
message(STATUS "SOURCE_DATE_EPOCH for the build and the packages: ${LURRIN_SOURCE_DATE_EPOCH}")

# The build rules that write times, the links and the custom commands (rcc among them), run
# with the variable set. Through a script that reads it from a file, so that a new commit
# changes no command line: only the rules that write the time depend on the file, and run
# again when it changes (see lurrin_takes_source_date_epoch).
set(LURRIN_SOURCE_DATE_EPOCH_FILE ${PROJECT_BINARY_DIR}/generated/source_date_epoch)
if(CMAKE_HOST_UNIX)
    set(epoch_file ${LURRIN_SOURCE_DATE_EPOCH_FILE})
    file(CONFIGURE OUTPUT ${epoch_file} CONTENT "${LURRIN_SOURCE_DATE_EPOCH}\n")
    set(epoch_launcher ${PROJECT_BINARY_DIR}/generated/with_source_date_epoch.sh)
    file(CONFIGURE OUTPUT ${epoch_launcher} @ONLY CONTENT [[#!/bin/sh
# Runs a build rule with SOURCE_DATE_EPOCH: as set when it runs, else as configured.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    read -r SOURCE_DATE_EPOCH <"@epoch_file@"
    export SOURCE_DATE_EPOCH
fi
exec "$@"
]])
    # Quoted: the rule's command line is a shell's, and the folder may have blanks in its name.
    foreach(rule LINK CUSTOM)
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY RULE_LAUNCH_${rule}
                     "/bin/sh \"${epoch_launcher}\"")
    endforeach()
endif()

# Build paths: the binary folder first in the list, as GCC tries the last mapping first, and the
# build folder lies inside the source folder.
if(NOT MSVC)
    target_compile_options(lurrin_warnings INTERFACE
        "-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# CPack: the variable for the archive writers (the members' times of the .deb and the ZIP), and
# the staged files' own times, which NSIS keeps in the installer, set to it.
set(LURRIN_CPACK_SOURCE_DATE_EPOCH "${LURRIN_SOURCE_DATE_EPOCH}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/generated/cpack_project_config.cmake)
file(CONFIGURE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} @ONLY CONTENT [[
# Read by cpack for each generator.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} OR "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "@LURRIN_CPACK_SOURCE_DATE_EPOCH@")
endif()
]])
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/StagedFileTimes.cmake)

# The rules whose output holds the time run again when it changes, so that a build folder kept
# across commits gives what a fresh one gives: the link of `target`, and the custom command of
# each output named (rcc's source of the resources).
function(lurrin_takes_source_date_epoch target)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LURRIN_SOURCE_DATE_EPOCH_FILE})
    foreach(output IN LISTS ARGN)
        add_custom_command(OUTPUT ${output} APPEND DEPENDS ${LURRIN_SOURCE_DATE_EPOCH_FILE})
    endforeach()
endfunction()
