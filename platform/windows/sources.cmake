target_sources(lurrin_platform PRIVATE
    windows/file_finder_windows.cpp
    windows/process_launcher_windows.cpp
    windows/registry_windows.cpp
    windows/services_windows.cpp
    windows/text_encoding_windows.cpp
)
target_link_libraries(lurrin_platform PRIVATE advapi32)
