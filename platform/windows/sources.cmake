target_sources(lurrin_platform PRIVATE
    windows/file_finder_windows.cpp
    windows/freed_memory_windows.cpp
    windows/native_window_windows.cpp
    windows/process_launcher_windows.cpp
    windows/registry_windows.cpp
    windows/services_windows.cpp
    windows/text_encoding_windows.cpp
    windows/user_settings_windows.cpp
)
target_link_libraries(lurrin_platform PRIVATE advapi32 user32)
# <windows.h> without its rarely used parts, and without its min and max macros, which break
# std::min, std::max and std::numeric_limits<T>::max. PUBLIC, so that every source that
# includes it, the Windows tests too, sees the same declarations.
target_compile_definitions(lurrin_platform PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX)
