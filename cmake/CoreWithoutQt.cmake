# The core libraries are plain C++: they are tested and benchmarked without a
# display and must never grow a Qt dependency. Their targets link no Qt, so a
# Qt header would not be found anyway; this check names the offending file.
function(dorvena_core_library name)
  add_library(${name} STATIC ${ARGN})
  foreach(src IN LISTS ARGN)
    file(READ "${CMAKE_CURRENT_SOURCE_DIR}/${src}" text)
    if(text MATCHES "#[ \t]*include[ \t]*[<\"]Q")
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${src}: the core libraries must not include Qt")
    endif()
  endforeach()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()
