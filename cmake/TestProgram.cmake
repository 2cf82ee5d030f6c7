# How a test program is compiled. Reading GoogleTest's header costs more than compiling most
# test files, so it is read once, precompiled. The test files need no more than light
# optimisation, which compiles each in about a quarter less time; the code they test is built
# as it ships.
function(vorkal_test_program target)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE -O1)
    endif()
endfunction()
