# The project's own code builds warnings-clean with g++ and clang; CI (the asan and clang
# presets) turns warnings into errors. Third-party headers come in as SYSTEM includes, so their
# warnings never count.
option(LOOTWAVE_WERROR "Treat warnings in the project's own code as errors" OFF)

function(lootwave_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(LOOTWAVE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
