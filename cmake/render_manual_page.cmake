# Renders one manual page as plain text with CR LF line ends, for the
# Windows zip: cmake -DGROFF=... -DPAGE=x.1 -DTEXT=x.txt -P render_manual_page.cmake
# grotty's -c with -b, -o and -u writes neither escape sequences nor
# overstrikes, so the text reads the same in any editor.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${PAGE}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE warnings
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render ${PAGE}: ${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
