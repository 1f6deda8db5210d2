#!/bin/bash
# The bash completion of the three tools, run as bash runs it: the words
# typed so far in COMP_WORDS, the offers compared whole, sorted.
set -u
export LC_ALL=C
source "$1"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch main.prg OLD.PRG notes.txt
mkdir lib
failed=0
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _prgtools
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}
expect() {
    local wanted=$1
    shift
    local got
    got=$(offers "$@")
    if [[ $got != "$wanted" ]]; then
        echo "for '$*': offered '$got', expected '$wanted'"
        failed=1
    fi
}
expect '-- --help --version ' sevenbit --
expect '-i ' sevenbit -i
expect '-- --help --table --version --xbase -t -x ' prgtally -
expect '--xbase ' prgtrim --x
expect '-- --help --version --xbase -i -x ' prgtrim -
expect 'OLD.PRG lib main.prg ' prgtally -x ''
expect 'OLD.PRG lib main.prg ' /usr/bin/prgtrim --xbase ''
expect 'OLD.PRG lib main.prg notes.txt ' prgtrim -i ''
expect 'notes.txt ' prgtally -x n
# After "--", "-x" is the start of a name.
expect ' ' prgtally -- -x
expect 'OLD.PRG lib main.prg notes.txt ' sevenbit -- -x ''
exit $failed
