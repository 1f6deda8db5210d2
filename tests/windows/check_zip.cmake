# Makes the Windows zip with cpack in the Windows build folder and checks what
# it holds: the three programs, none larger than 128 KiB, the README, the
# LICENSE, the sample, and each manual page as plain text with CR LF line
# ends.
# cmake -DBUILD=... -DVERSION=... -P check_zip.cmake
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP WORKING_DIRECTORY ${BUILD}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(zip ${BUILD}/prgtools-${VERSION}-win64.zip)
if(NOT result EQUAL 0 OR NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${zip}:\n${output}")
endif()

set(folder prgtools-${VERSION}-win64)
set(expected LICENSE README.md invoices.prg prgtally.exe prgtally.txt prgtrim.exe prgtrim.txt sevenbit.exe sevenbit.txt)
set(unpacked ${BUILD}/zip-check)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked} RESULT_VARIABLE result)
file(GLOB_RECURSE held RELATIVE ${unpacked} ${unpacked}/*)
list(TRANSFORM expected PREPEND ${folder}/)
list(SORT expected)
list(SORT held)
if(NOT result EQUAL 0 OR NOT held STREQUAL expected)
  message(FATAL_ERROR "the zip holds\n  ${held}\ninstead of\n  ${expected}")
endif()

string(ASCII 8 backspace)
string(ASCII 27 escape)
foreach(program sevenbit prgtrim prgtally)
  file(READ ${unpacked}/${folder}/${program}.exe start LIMIT 2 HEX)
  if(NOT start STREQUAL "4d5a")
    message(FATAL_ERROR "${program}.exe is no Windows program")
  endif()
  # The C++ runtime's guards, exception handling and demangler alone would
  # take a program past this.
  file(SIZE ${unpacked}/${folder}/${program}.exe size)
  if(size GREATER 131072)
    message(FATAL_ERROR "${program}.exe is ${size} bytes, more than 128 KiB")
  endif()
  file(READ ${unpacked}/${folder}/${program}.txt text)
  # file(READ) drops CR bytes, so the line ends are checked byte by byte.
  file(READ ${unpacked}/${folder}/${program}.txt bytes HEX)
  string(TOUPPER ${program} title)
  string(FIND "${text}" "${backspace}" overstrike)
  string(FIND "${text}" "${escape}" sequence)
  if(NOT text MATCHES "^${title}\\(1\\)" OR NOT overstrike EQUAL -1 OR NOT sequence EQUAL -1
     OR NOT bytes MATCHES "0d0a$" OR bytes MATCHES "^(..)*([^0].|0[^d])0a")
    message(FATAL_ERROR "${program}.txt is not the manual page as plain text with CR LF line ends")
  endif()
endforeach()
file(REMOVE_RECURSE ${unpacked})
message(STATUS "${zip} holds the programs, the documents and the manual pages as text")
