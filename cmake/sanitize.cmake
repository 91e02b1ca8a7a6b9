# Sanitizer and fuzzing builds (clang), kept apart from the ordinary build folder:
#   LUMORA_SANITIZE=ON  every target with AddressSanitizer and UndefinedBehaviorSanitizer, and the
#                       first report ends the program (make test-sanitize).
#   LUMORA_FUZZ=ON      the project's code instrumented for libFuzzer, and the fuzz targets under
#                       tests/fuzz/ built (make fuzz).
# scripts/sanitize-configure turns both on in build-sanitize/, which both make targets share.
option(LUMORA_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUMORA_FUZZ "Build the libFuzzer targets (clang only)" OFF)

# Without the function-type check: clang 14 cannot emit it for coroutines with debug information
# ("Cannot represent a difference across sections").
set(LUMORA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=function
    -fno-sanitize-recover=all -fno-omit-frame-pointer
    -fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/tests/sanitize/ubsan-ignorelist.txt)

if(LUMORA_SANITIZE OR LUMORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "LUMORA_SANITIZE and LUMORA_FUZZ need clang (CXX=clang++)")
    endif()
    add_compile_options(${LUMORA_SANITIZER_FLAGS})
    add_link_options(-fsanitize=address,undefined)
endif()

if(LUMORA_FUZZ)
    # The fuzz targets add -fsanitize=fuzzer (which brings libFuzzer's main) on their own link.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
