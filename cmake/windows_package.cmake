# The Windows build's install rules and zip, included by the top-level
# CMakeLists.txt when PRGTOOLS_HOST is windows. `cpack` in the build folder
# makes prgtools-VERSION-win64.zip: one folder with the three programs, the
# README, the LICENSE, the sample and the manual pages as text.
install(TARGETS sevenbit prgtrim prgtally RUNTIME DESTINATION .)
install(FILES README.md LICENSE examples/invoices.prg DESTINATION .)

find_program(PRGTOOLS_GROFF groff)
if(PRGTOOLS_GROFF)
  set(manual_texts)
  foreach(page sevenbit prgtrim prgtally)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${page}.txt
      COMMAND ${CMAKE_COMMAND} -DGROFF=${PRGTOOLS_GROFF} -DPAGE=${PROJECT_SOURCE_DIR}/man/${page}.1
              -DTEXT=${CMAKE_BINARY_DIR}/${page}.txt -P ${PROJECT_SOURCE_DIR}/cmake/render_manual_page.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/man/${page}.1 ${PROJECT_SOURCE_DIR}/cmake/render_manual_page.cmake
      COMMENT "Rendering the manual page of ${page} as text")
    list(APPEND manual_texts ${CMAKE_BINARY_DIR}/${page}.txt)
  endforeach()
  add_custom_target(manual_texts ALL DEPENDS ${manual_texts})
  install(FILES ${manual_texts} DESTINATION .)
else()
  message(STATUS "groff was not found: the zip holds no manual pages (apt-get install groff-base)")
endif()

set(CPACK_PACKAGE_NAME prgtools)
set(CPACK_PACKAGE_FILE_NAME prgtools-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)

# The unit tests for Windows, which the native build runs under Wine; given
# GoogleTest's sources, as the native build does when it finds them.
set(PRGTOOLS_GOOGLETEST_SOURCE "" CACHE PATH "GoogleTest's sources, to build the unit tests for Windows")
if(PRGTOOLS_GOOGLETEST_SOURCE)
  add_subdirectory(tests/windows/unit)
endif()
