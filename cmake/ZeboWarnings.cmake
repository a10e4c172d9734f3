# Warnings are on everywhere and fail the build, so new ones are dealt with at once.
function(zebo_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
endfunction()
