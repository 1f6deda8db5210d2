# Makes the Windows zip with cpack in the Windows build folder, unpacks it
# and checks what it holds: the three programs, each with its version
# resource and manifest and none larger than 128 KiB, README.txt and
# LICENSE.txt, the sample, and each manual page as plain text with its
# Windows part first; every text with CR LF line ends. The build's table of program sizes must give the sizes
# of the programs in the zip, and the examples of README.txt must print what
# it shows when typed in cmd, under Wine, beside the zip's own programs.
# cmake -DBUILD=... -DVERSION=... -DSOURCE=... -DPYTHON=... -DWINE64=... -P check_zip.cmake
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP WORKING_DIRECTORY ${BUILD}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
set(zip ${BUILD}/prgtools-${VERSION}-win64.zip)
if(NOT result EQUAL 0 OR NOT EXISTS ${zip})
  message(FATAL_ERROR "cpack made no ${zip}:\n${output}")
endif()

set(folder prgtools-${VERSION}-win64)
set(expected LICENSE.txt README.txt invoices.prg prgtally.exe prgtally.txt prgtrim.exe prgtrim.txt
             sevenbit.exe sevenbit.txt)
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
set(unpacked ${unpacked}/${folder})

# A text for Windows: every LF follows a CR, and the last line has its CR LF.
function(check_crlf name)
  file(READ ${unpacked}/${name} bytes HEX)
  if(NOT bytes MATCHES "0d0a$" OR bytes MATCHES "^(..)*([^0].|0[^d])0a" OR bytes MATCHES "^0a")
    message(FATAL_ERROR "${name} does not end every line with CR LF")
  endif()
endfunction()

# The hexadecimal form of TEXT in UTF-16LE, as a version resource holds it.
function(utf16_hex text variable)
  string(HEX "${text}" hex)
  string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
  set(${variable} ${hex} PARENT_SCOPE)
endfunction()

check_crlf(README.txt)
check_crlf(LICENSE.txt)
# file(READ) without HEX drops CR bytes, so the bytes are compared as hex.
file(READ ${unpacked}/LICENSE.txt licence HEX)
file(READ ${SOURCE}/LICENSE source_licence)
string(REPLACE "\n" "\r\n" source_licence "${source_licence}")
string(HEX "${source_licence}" source_licence)
if(NOT licence STREQUAL source_licence)
  message(FATAL_ERROR "LICENSE.txt is not LICENSE with CR LF line ends")
endif()

string(ASCII 8 backspace)
string(ASCII 27 escape)
file(READ ${BUILD}/program-sizes.md size_table)
foreach(program sevenbit prgtrim prgtally)
  file(READ ${unpacked}/${program}.exe start LIMIT 2 HEX)
  if(NOT start STREQUAL "4d5a")
    message(FATAL_ERROR "${program}.exe is no Windows program")
  endif()
  # The version resource: its fixed part (signature FEEF04BD) and its texts;
  # the manifest, which the resource compiler copies in as it stands.
  file(READ ${unpacked}/${program}.exe exe HEX)
  foreach(pair "ProductName|prgtools" "FileVersion|${VERSION}" "ProductVersion|${VERSION}"
               "OriginalFilename|${program}.exe")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 value)
    utf16_hex("${key}" key_hex)
    utf16_hex("${value}" value_hex)
    if(NOT exe MATCHES "bd04effe" OR NOT exe MATCHES "${key_hex}0000(0000)?${value_hex}0000")
      message(FATAL_ERROR "${program}.exe has no version resource with ${key} ${value}")
    endif()
  endforeach()
  foreach(setting "level=\"asInvoker\"" "<ws2:longPathAware>true</ws2:longPathAware>"
                  "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>")
    string(HEX "${setting}" setting_hex)
    if(NOT exe MATCHES "${setting_hex}")
      message(FATAL_ERROR "${program}.exe has no manifest with ${setting}")
    endif()
  endforeach()
  # The C++ runtime's guards, exception handling and demangler alone would
  # take a program past this.
  file(SIZE ${unpacked}/${program}.exe size)
  if(size GREATER 131072)
    message(FATAL_ERROR "${program}.exe is ${size} bytes, more than 128 KiB")
  endif()
  string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])$" "\\1,\\2" shown ${size})
  string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])," "\\1,\\2," shown ${shown})
  string(FIND "${size_table}" "| `${program}.exe` | ${shown} bytes |" listed)
  if(listed EQUAL -1)
    message(FATAL_ERROR "program-sizes.md does not give ${program}.exe its size in the zip, ${shown} bytes:\n${size_table}")
  endif()

  # The manual page as text: no overstrike, no escape sequence, CR LF, and
  # the Windows part before the synopsis.
  check_crlf(${program}.txt)
  file(READ ${unpacked}/${program}.txt text)
  string(TOUPPER ${program} title)
  string(FIND "${text}" "${backspace}" overstrike)
  string(FIND "${text}" "${escape}" sequence)
  string(FIND "${text}" "\nWINDOWS\n" windows)
  string(FIND "${text}" "\nSYNOPSIS\n" synopsis)
  if(NOT text MATCHES "^${title}\\(1\\)" OR NOT overstrike EQUAL -1 OR NOT sequence EQUAL -1)
    message(FATAL_ERROR "${program}.txt is not the manual page as plain text")
  endif()
  if(windows EQUAL -1 OR NOT windows LESS synopsis)
    message(FATAL_ERROR "${program}.txt does not begin with its Windows part")
  endif()
endforeach()

execute_process(COMMAND ${PYTHON} ${SOURCE}/tests/check_examples.py --wine ${WINE64} ${unpacked} ${unpacked}/README.txt
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "README.txt's examples, run under Wine on the zip's programs:\n${output}")
endif()
file(REMOVE_RECURSE ${BUILD}/zip-check)
message(STATUS "${zip} holds the programs, with their version and manifest, and the texts for Windows; ${output}")
