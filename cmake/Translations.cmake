# Our own texts go through Qt's translation tools. The .ts files in
# translations/ hold them, Hungarian being the source language:
#   cmake --build BUILD --target update_translations
# collects every marked text of the listed targets into them, and the build
# compiles them into the window layer's resources under :/i18n. A language is
# added by adding its translations/dorvena_LANG.ts here and translating it.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(DORVENA_TS_FILES ${PROJECT_SOURCE_DIR}/translations/dorvena_hu.ts)

# The absolute paths of the sources of every target named.
function(dorvena_sources_of out)
  set(all "")
  foreach(target IN LISTS ARGN)
    get_target_property(sources ${target} SOURCES)
    get_target_property(sourceDir ${target} SOURCE_DIR)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\.(h|cpp)$")
        get_filename_component(absolute "${src}" ABSOLUTE BASE_DIR "${sourceDir}")
        list(APPEND all "${absolute}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

function(dorvena_add_translations target)
  dorvena_sources_of(sources ${ARGN})
  qt_add_translations(${target}
    TS_FILES ${DORVENA_TS_FILES}
    SOURCES ${sources}
    RESOURCE_PREFIX /i18n
    # No line numbers: the files change only when a text does.
    LUPDATE_OPTIONS -source-language hu_HU -locations none -no-obsolete
      # The plain C++ libraries mark their texts without Qt.
      -tr-function-alias translate+=TranslatedText,QT_TRANSLATE_NOOP+=DORVENA_TRANSLATE_NOOP
    LRELEASE_OPTIONS -silent)
endfunction()
