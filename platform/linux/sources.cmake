target_sources(lurrin_platform PRIVATE
    linux/command_line_split.cpp
    linux/file_finder_posix.cpp
    linux/freed_memory_glibc.cpp
    linux/native_window_x11.cpp
    linux/process_launcher_posix.cpp
    linux/reg_file_parser.cpp
    linux/reg_file_registry.cpp
    linux/services_linux.cpp
    linux/settings_file_posix.cpp
    linux/settings_ini.cpp
    linux/text_encoding_utf8.cpp
)

# The machine-wide registry stand-in (LURRIN_MACHINE_REGISTRY, in cmake/Options.cmake). The
# build tree gets its own copy beside the program, pointing at the build tree's System
# Information.
target_compile_definitions(lurrin_platform PRIVATE
    LURRIN_MACHINE_REGISTRY="${LURRIN_MACHINE_REGISTRY}")
# The build tree lays System Information out as an installation does, in libexec/lurrin.
include(${PROJECT_SOURCE_DIR}/cmake/MachineRegistry.cmake)
lurrin_machine_registry(${PROJECT_BINARY_DIR}/machine.reg "${PROJECT_BINARY_DIR}/libexec/lurrin")
