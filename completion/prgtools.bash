# bash completion for sevenbit, prgtrim and prgtally: their options, and
# file names; after -x, the dBASE and xBase programs (.prg, .PRG) first.

_prgtools_names() {
    local cur=$1 xbase=$2
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    if [[ $xbase == yes ]]; then
        COMPREPLY=($(compgen -f -X '!*.[pP][rR][gG]' -- "$cur") $(compgen -d -- "$cur"))
        ((${#COMPREPLY[@]} > 0)) && return
    fi
    COMPREPLY=($(compgen -f -- "$cur"))
}

_prgtools() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options
    case ${COMP_WORDS[0]##*/} in
    sevenbit) options="-i --help --version --" ;;
    prgtrim) options="-i -x --xbase --help --version --" ;;
    *) options="-t --table -x --xbase --help --version --" ;;
    esac
    local word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        # After "--" every argument is a name.
        [[ $word == -- ]] && { _prgtools_names "$cur" no; return; }
    done
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    [[ $prev == -x || $prev == --xbase ]] && { _prgtools_names "$cur" yes; return; }
    _prgtools_names "$cur" no
}

complete -F _prgtools sevenbit prgtrim prgtally
