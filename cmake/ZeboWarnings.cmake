# Warnings are on everywhere. ZEBO_WERROR makes them fail the build, so that new ones are dealt
# with at once; scripts/test.sh (and so CI) turns it on, while a user's build with another
# compiler version is not stopped by a warning that compiler adds.
option(ZEBO_WERROR "Make compiler warnings errors" OFF)

function(zebo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
    -Wno-missing-field-initializers)
  if(ZEBO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 warns -Wrestrict, when optimising, inside libstdc++'s std::string code inlined into
  # plain concatenations such as "\t" + std::to_string(n): a false positive of that release
  # (GCC 13 no longer gives it). Only GCC 12 loses the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()
