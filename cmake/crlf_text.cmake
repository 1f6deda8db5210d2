# Writes a text file with CR LF line ends, for Windows readers:
# cmake -DTEXT=in -DOUTPUT=out.txt -P crlf_text.cmake
# Every LF of the source becomes CR LF; the source must hold no CR.
file(READ ${TEXT} text)
string(FIND "${text}" "\r" carriage_return)
if(NOT carriage_return EQUAL -1)
  message(FATAL_ERROR "${TEXT} holds a CR: its line ends must be LF alone")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
