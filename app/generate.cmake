# The command-line generator: Generate on a plan file, without windows.
add_executable(dorvena-generate dorvena_generate.cpp)
target_link_libraries(dorvena-generate PRIVATE dorvena_search dorvena_planfile dorvena_locale)
