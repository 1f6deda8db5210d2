# Writes the sizes of the .COM programs and the memory each needs as a
# Markdown table, so that no document types them by hand:
# cmake -DTABLE=out.md -DPROGRAMS="A.COM|B.COM" -DMEMORY_HEADER=working_memory.h -P dos_program_sizes.cmake
# A program is loaded at offset 0x100 of its segment; its static data ends at
# __static_end in the link map beside it (the zero-initialised part is not in
# the file), the stack reserve is the one working_memory.h declares, and the
# room ends one paragraph short of 64 KiB, as the start-up check has it.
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
set(table "| program | file | in memory | room left in the segment beyond a ${shown_reserve}-byte stack | smallest block that runs it, from the program segment |\n|---|---:|---:|---:|---:|\n")
foreach(program IN LISTS PROGRAMS)
  get_filename_component(name ${program} NAME)
  string(REGEX REPLACE "\\.COM$" ".map" map ${program})
  file(STRINGS ${map} end_line REGEX "^ +0x[0-9a-f]+ +__static_end = \\.")
  string(REGEX REPLACE "^ +0x([0-9a-f]+) .*" "\\1" end_hex "${end_line}")
  if(NOT end_hex MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "${map} gives no __static_end")
  endif()
  math(EXPR static_end "0x${end_hex}")
  file(SIZE ${program} size)
  math(EXPR in_memory "${static_end} - 256")
  math(EXPR room "65520 - ${static_end} - ${reserve}")
  math(EXPR paragraphs "(${static_end} + ${reserve} + 15) / 16 + 1")
  math(EXPR block "${paragraphs} * 16")
  foreach(number size in_memory room paragraphs block)
    thousands(${${number}} ${number})
  endforeach()
  string(APPEND table "| `${name}` | ${size} bytes | ${in_memory} bytes | ${room} bytes | ${paragraphs} paragraphs (${block} bytes) |\n")
endforeach()
file(WRITE ${TABLE} "${table}")
