#!/bin/sh
# Checks the include rules of ARCHITECTURE.md against the tree: what each
# folder of the product may include. Prints each file that breaks a rule and
# exits 1 if any does. Usage: check_include_rules.sh SOURCE_DIR
cd "${1:?usage: check_include_rules.sh SOURCE_DIR}" || exit 2
failed=0
breaks() { echo "$1: includes $2: $3"; failed=1; }

# The folder of a quoted header: the including file's own folder when it
# holds one of that name, else found by its name in the product's folders.
home_of() {
  [ -f "$folder/$(basename "$1")" ] && { echo "$folder"; return; }
  found=$(find toolframe hosts sevenbit prgtrim prgtally xbase -name "$(basename "$1")" | head -n 1)
  dirname "${found:-unknown/x}"
}

for file in $(find toolframe hosts sevenbit prgtrim prgtally xbase -name '*.cpp' -o -name '*.h' -o -name '*.S' | sort); do
  case $file in *_test.cpp) continue ;; esac
  room=${file%%/*}
  folder=$(dirname "$file")
  # The headers between <>: the hosts include what their system offers,
  # everything else only the C++ headers that need no system.
  for header in $(sed -n 's/^#include <\([^>]*\)>.*/\1/p' "$file"); do
    case $room:$header in
      hosts:*) ;;
      *:bit|*:cassert|*:cstddef|*:cstdint|*:cstring|*:initializer_list|*:span|*:utility) ;;
      toolframe:emmintrin.h) [ "$folder" = toolframe/lanes/x86_64 ] || breaks "$file" "<$header>" "vector intrinsics belong to toolframe/lanes/x86_64" ;;
      *) breaks "$file" "<$header>" "only hosts/ include system headers" ;;
    esac
  done
  for header in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
    home=$(home_of "$header")
    name=$(basename "$header")
    case $room in
      toolframe)
        # The library sees its own headers and the host interface, no host.
        case $home in toolframe|toolframe/*) ;; hosts) [ "$name" = host.h ] || breaks "$file" "$header" "the library sees only hosts/host.h" ;;
          *) breaks "$file" "$header" "the library includes only itself and hosts/host.h" ;; esac ;;
      hosts)
        # A host sees its own folder, the interface and shared blocks of
        # hosts/, and of the library its public header (the fake host, which
        # hands the streams their blocks in tests, its streams header too).
        case $home in
          "$folder"|hosts) ;;
          # The calls shared by the hosts that keep blocks take their
          # system from the block_host.h of the host they are built for.
          hosts/*) [ "$folder:$name" = hosts:block_host.h ] || breaks "$file" "$header" "a host includes no other host" ;;
          toolframe) case $name:$folder in toolframe.h:*|streams_internal.h:hosts/fake) ;;
            *) breaks "$file" "$header" "a host sees only toolframe.h of the library" ;; esac ;;
          *) breaks "$file" "$header" "a host includes no other host and no tool" ;; esac ;;
      *)
        # A tool, and the xBase reader, see the library's public header,
        # their own folder and, for prgtrim and prgtally, the xBase reader.
        case $home:$name in
          "$folder":*|toolframe:toolframe.h) ;;
          xbase:xbase_lines.h) [ "$room" = prgtrim ] || [ "$room" = prgtally ] || breaks "$file" "$header" "only prgtrim and prgtally read xBase lines" ;;
          *) breaks "$file" "$header" "a tool sees only toolframe.h, its own folder and xbase_lines.h" ;; esac ;;
    esac
  done
done
exit $failed
