# Every target links this, so the warnings are really applied and stay errors-free.
add_library(lurrin_warnings INTERFACE)
target_compile_features(lurrin_warnings INTERFACE cxx_std_20)
if(MSVC)
    target_compile_options(lurrin_warnings INTERFACE /W4)
else()
    # Narrowing and sign changes too: sizes, code units and Qt's int lengths meet here, and a
    # silent wrap there is a wrong length or an out-of-range index.
    target_compile_options(lurrin_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                     -Wnon-virtual-dtor -Wold-style-cast
                                                     -Wconversion -Wsign-conversion)
endif()
# On this target rather than in CMAKE_CXX_FLAGS, so that only the project's own code must be
# free of warnings, not GoogleTest built from its sources nor the compiler's feature checks.
if(LURRIN_WARNINGS_AS_ERRORS)
    if(MSVC)
        target_compile_options(lurrin_warnings INTERFACE /WX)
    else()
        target_compile_options(lurrin_warnings INTERFACE -Werror)
    endif()
endif()

# Address and undefined-behaviour checks for every target, as one more INTERFACE flag set.
if(LURRIN_SANITIZE)
    target_compile_options(lurrin_warnings INTERFACE -fsanitize=address,undefined
                                                     -fno-omit-frame-pointer
                                                     -fno-sanitize-recover=all)
    target_link_options(lurrin_warnings INTERFACE -fsanitize=address,undefined)
endif()
