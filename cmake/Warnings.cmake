# One place for the warning flags every target of ours uses (-Wshadow=local is gcc's spelling only).
function(blockgrid_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                         $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()
