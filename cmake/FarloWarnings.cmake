# Warnings apply to our own targets only, never to the system headers of Qt or GoogleTest.
function(farlo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(FARLO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
