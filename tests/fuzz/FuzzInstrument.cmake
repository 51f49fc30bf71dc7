# Included before any target is defined when RADIXEL_BUILD_FUZZ is on: every target of that
# build is instrumented for libFuzzer's coverage and checked by ASan and UBSan, so a fault
# inside the engine shows up as a crash of the fuzz target that reached it.
include_guard(GLOBAL)

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "RADIXEL_BUILD_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
