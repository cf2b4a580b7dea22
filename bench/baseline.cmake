# The straightforward search and Generate, and the benchmark's workloads: the
# benchmark measures against them and the search tests compare with them.
if(NOT TARGET dorvena_search_baseline)
  add_library(dorvena_search_baseline STATIC
    ${CMAKE_CURRENT_LIST_DIR}/baseline_search.h ${CMAKE_CURRENT_LIST_DIR}/baseline_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/workloads.h ${CMAKE_CURRENT_LIST_DIR}/workloads.cpp
  )
  target_link_libraries(dorvena_search_baseline PUBLIC dorvena_search)
endif()
