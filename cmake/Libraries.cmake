# Each library publishes only its own headers: they are linked, one by one,
# into an include folder of the library's own, under their path from the
# project root. A target sees the headers of itself and of what it links and
# nothing else, so an include that crosses a boundary fails to compile.
function(dorvena_publish_headers name)
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  get_target_property(sources ${name} SOURCES)
  get_target_property(sourceDir ${name} SOURCE_DIR)
  foreach(src IN LISTS sources ARGN)
    if(NOT src MATCHES "\\.h$")
      continue()
    endif()
    get_filename_component(absolute "${src}" ABSOLUTE BASE_DIR "${sourceDir}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${absolute}")
    get_filename_component(folder "${root}/${relative}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(CREATE_LINK "${absolute}" "${root}/${relative}" SYMBOLIC)
  endforeach()
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE "${root}")
  else()
    target_include_directories(${name} PUBLIC "${root}")
  endif()
endfunction()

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
  dorvena_publish_headers(${name})
endfunction()
