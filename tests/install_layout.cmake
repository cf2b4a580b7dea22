# Installs the build into a stage folder under /usr and checks that every
# file a desktop looks for stands in its usual place.
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                        ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(expected
    bin/dorvena
    bin/dorvena-generate
    ${MODULE_DIR}/dorvena-pdf.so
    ${MODULE_DIR}/dorvena-locale.so
    share/man/man1/dorvena.1.gz
    share/man/man1/dorvena-generate.1.gz
    share/applications/org.example.dorvena.desktop
    share/metainfo/org.example.dorvena.metainfo.xml
    share/icons/hicolor/scalable/apps/org.example.dorvena.svg
    share/dorvena/help/dorvena.html
    share/doc/dorvena/copyright
    share/doc/dorvena/changelog.gz)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/org.example.dorvena.png)
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${STAGE}/usr/${path}")
    message(FATAL_ERROR "not installed: /usr/${path}")
  endif()
endforeach()

# The installed tool finds its modules from where it is installed: it writes
# a PDF through the PDF module,
set(plan "${STAGE}/plan.txt")
file(WRITE "${plan}" "1\r\nMath\r\n1\r\n3/3/03\r\n7\r\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                        "${STAGE}/usr/bin/dorvena-generate" --pdf 1 "${STAGE}/exam.pdf"
                        "${plan}" "${STAGE}/out.txt"
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE problem)
if(failed OR NOT EXISTS "${STAGE}/exam.pdf")
  message(FATAL_ERROR "the installed dorvena-generate wrote no PDF: ${problem}")
endif()

# and reads a plan in the Hungarian date format through the locale module.
file(WRITE "${STAGE}/terv.txt" "1\r\nMath\r\n1\r\n2003. 03. 03.\r\n7\r\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=hu_HU.UTF-8 XDG_CACHE_HOME=${STAGE}/cache
                        "${STAGE}/usr/bin/dorvena-generate" --explain "${STAGE}/terv.txt"
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE problem)
if(failed)
  message(FATAL_ERROR "the installed dorvena-generate read no Hungarian plan: ${problem}")
endif()

# The window program looks for its guide as far from bin/ as it is installed.
if(NOT EXISTS "${STAGE}/usr/bin/${HELP_FROM_BIN}/dorvena.html")
  message(FATAL_ERROR "the installed program would not find its guide in bin/${HELP_FROM_BIN}")
endif()
