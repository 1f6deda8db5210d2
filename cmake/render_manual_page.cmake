# Renders one manual page as plain text with CR LF line ends, for the
# Windows zip: cmake -DGROFF=... -DPAGE=x.1 -DTEXT=x.txt -P render_manual_page.cmake
# The page's Windows part (its ".SS Windows" subsection, up to the next
# section) comes first, as a section of its own after NAME, so that a
# Windows reader meets the differences before the Unix examples.
# grotty's -c with -b, -o and -u writes neither escape sequences nor
# overstrikes, so the text reads the same in any editor.
file(READ ${PAGE} page)
string(FIND "${page}" "\n.SS Windows\n" windows_start)
string(FIND "${page}" "\n.SH SYNOPSIS\n" synopsis_start)
if(windows_start EQUAL -1 OR synopsis_start EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no Windows part or no SYNOPSIS")
endif()
string(SUBSTRING "${page}" ${windows_start} -1 rest)
string(FIND "${rest}" "\n.SH " windows_length)
string(SUBSTRING "${rest}" 0 ${windows_length} windows)
string(SUBSTRING "${rest}" ${windows_length} -1 after_windows)
string(SUBSTRING "${page}" 0 ${windows_start} before_windows)
string(REPLACE "\n.SS Windows\n" "\n.SH WINDOWS\n" windows "${windows}")
string(SUBSTRING "${before_windows}" 0 ${synopsis_start} head)
string(SUBSTRING "${before_windows}" ${synopsis_start} -1 middle)
set(reordered ${TEXT}.in)
file(WRITE ${reordered} "${head}${windows}${middle}${after_windows}")
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${reordered}
  OUTPUT_VARIABLE text
  ERROR_VARIABLE warnings
  RESULT_VARIABLE result)
file(REMOVE ${reordered})
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff could not render ${PAGE}: ${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
