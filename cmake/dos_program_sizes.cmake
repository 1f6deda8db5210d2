# Writes the sizes of the .COM programs and the memory each needs as a
# Markdown table, so that no document types them by hand:
# cmake -DTABLE=out.md -DPROGRAMS="A.COM|B.COM" -DMEMORY_HEADER=working_memory.h -P dos_program_sizes.cmake
# A program is loaded at offset 0x100 of its segment and its file holds all
# its static data; the stack reserve is the one working_memory.h declares,
# and the room ends one paragraph short of 64 KiB, as the host's check has it.
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")
file(STRINGS ${MEMORY_HEADER} reserve_line REGEX "STACK_RESERVE = [0-9]+;")
string(REGEX REPLACE ".*STACK_RESERVE = ([0-9]+).*" "\\1" reserve "${reserve_line}")
if(NOT reserve MATCHES "^[0-9]+$")
  message(FATAL_ERROR "${MEMORY_HEADER} declares no STACK_RESERVE")
endif()

function(thousands number variable)
  string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])$" "\\1,\\2" shown ${number})
  string(REGEX REPLACE "([0-9])([0-9][0-9][0-9])," "\\1,\\2," shown ${shown})
  set(${variable} ${shown} PARENT_SCOPE)
endfunction()

thousands(${reserve} shown_reserve)
set(table "| program | file | room left in the segment beyond a ${shown_reserve}-byte stack | smallest block that runs it, from the program segment |\n|---|---:|---:|---:|\n")
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  file(SIZE ${program} size)
  math(EXPR static_end "256 + ${size}")
  math(EXPR room "65520 - ${static_end} - ${reserve}")
  math(EXPR paragraphs "(${static_end} + ${reserve} + 15) / 16 + 1")
  math(EXPR block "${paragraphs} * 16")
  thousands(${size} size)
  thousands(${room} room)
  thousands(${paragraphs} paragraphs)
  thousands(${block} block)
  string(APPEND table "| `${name}` | ${size} bytes | ${room} bytes | ${paragraphs} paragraphs (${block} bytes) |\n")
endforeach()
file(WRITE ${TABLE} "${table}")
