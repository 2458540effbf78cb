# Run by cpack (CPACK_PRE_BUILD_SCRIPTS) once the files are staged and before they are packed:
# every staged file and folder gets the time SOURCE_DATE_EPOCH, which cmake/Reproducible.cmake
# has set, rather than the time it was built or checked out. NSIS keeps these times in the
# installer, and an archive keeps those that the variable does not replace.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(APPEND staged "${CPACK_TEMPORARY_DIRECTORY}")
list(SORT staged)
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}', not a number of seconds")
endif()
execute_process(COMMAND touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${staged}
                COMMAND_ERROR_IS_FATAL ANY)
