# The Windows build's resources, install rules and zip, included by the
# top-level CMakeLists.txt when PRGTOOLS_HOST is windows. `cpack` in the build
# folder makes prgtools-VERSION-win64.zip: one folder with the three
# programs, README.txt and LICENSE.txt for Windows readers, the sample and
# the manual pages as text, every text with CR LF line ends.

# Each program carries a version resource and a manifest (run as the user,
# long paths, the Windows versions it was written for).
enable_language(RC)
set(description_sevenbit "Copy a file into 7-bit printable text")
set(description_prgtrim "Copy a dBASE program without its comment lines and indentation")
set(description_prgtally "Count the comment and program lines of a dBASE program")
foreach(PROGRAM sevenbit prgtrim prgtally)
  set(DESCRIPTION ${description_${PROGRAM}})
  set(MANIFEST ${PROJECT_BINARY_DIR}/resources/${PROGRAM}.manifest)
  configure_file(packaging/windows/prgtools.manifest.in ${MANIFEST} @ONLY)
  configure_file(packaging/windows/version.rc.in ${PROJECT_BINARY_DIR}/resources/${PROGRAM}.rc @ONLY)
  target_sources(${PROGRAM} PRIVATE ${PROJECT_BINARY_DIR}/resources/${PROGRAM}.rc)
  set_property(SOURCE ${PROJECT_BINARY_DIR}/resources/${PROGRAM}.rc APPEND PROPERTY OBJECT_DEPENDS ${MANIFEST})
endforeach()

# The sizes of the programs as the zip holds them (stripped), written by the
# build to program-sizes.md, so that no document types them by hand.
add_custom_target(program_sizes ALL
  COMMAND ${CMAKE_COMMAND} -DSTRIP=${CMAKE_STRIP} -DTABLE=${PROJECT_BINARY_DIR}/program-sizes.md
          -DPROGRAMS=$<TARGET_FILE:sevenbit>|$<TARGET_FILE:prgtrim>|$<TARGET_FILE:prgtally>
          -P ${PROJECT_SOURCE_DIR}/cmake/program_sizes.cmake
  DEPENDS sevenbit prgtrim prgtally
  BYPRODUCTS ${PROJECT_BINARY_DIR}/program-sizes.md
  COMMENT "Writing the stripped sizes of the programs to program-sizes.md"
  VERBATIM)

# README.txt and LICENSE.txt: the Windows README and the licence, with CR LF.
set(windows_texts)
foreach(text packaging/windows/README.txt LICENSE)
  get_filename_component(name ${text} NAME_WE)
  set(output ${PROJECT_BINARY_DIR}/${name}.txt)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DTEXT=${PROJECT_SOURCE_DIR}/${text} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/crlf_text.cmake
    DEPENDS ${text} cmake/crlf_text.cmake
    COMMENT "Writing ${name}.txt with CR LF line ends"
    VERBATIM)
  list(APPEND windows_texts ${output})
endforeach()
add_custom_target(windows_texts ALL DEPENDS ${windows_texts})

install(TARGETS sevenbit prgtrim prgtally RUNTIME DESTINATION .)
install(FILES ${windows_texts} examples/invoices.prg DESTINATION .)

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
