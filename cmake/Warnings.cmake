# Every target links this, so the warnings are really applied and stay errors-free.
add_library(lurrin_warnings INTERFACE)
target_compile_features(lurrin_warnings INTERFACE cxx_std_20)
if(MSVC)
    target_compile_options(lurrin_warnings INTERFACE /W4)
else()
    target_compile_options(lurrin_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                     -Wnon-virtual-dtor -Wold-style-cast)
endif()

# Address and undefined-behaviour checks for every target, as one more INTERFACE flag set.
if(LURRIN_SANITIZE)
    target_compile_options(lurrin_warnings INTERFACE -fsanitize=address,undefined
                                                     -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=all)
    target_link_options(lurrin_warnings INTERFACE -fsanitize=address,undefined)
endif()
