# bash completion for zanverc, the console converter of zanver.
# Options and dialect switches, list and output file names, and sources by the dialect's
# name ending (.ipp or .rb, letters in any case) with folders to walk into.

# Adds the files and folders that begin with $1 and end in one of the remaining arguments
# (compared in lower case), or every file when no ending is given.
_zanverc_files() {
    local cur=$1 name lowered ending
    shift
    local IFS=$'\n'
    for name in $(compgen -f -- "$cur"); do
        if [[ -d $name || $# -eq 0 ]]; then
            COMPREPLY+=("$name")
            continue
        fi
        lowered=${name,,}
        for ending in "$@"; do
            if [[ $lowered == *"$ending" ]]; then
                COMPREPLY+=("$name")
                break
            fi
        done
    done
}

_zanverc() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    local switches='/ipp +ipp /ruby +ruby'
    local options='--ipp --ruby --debug --list -o --output -v --verbose --marks -r --recursive --check --compile
        --compiler --compiler-option --int-dir --compile-time-limit --eol --include-style --diagnostics --help
        --version --'
    COMPREPLY=()
    compopt -o filenames 2>/dev/null

    if ((COMP_CWORD == 1)); then
        if [[ $cur == [/+]* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$switches" -- "$cur")
            ((${#COMPREPLY[@]} > 0)) && return 0
        fi
        mapfile -t COMPREPLY < <(compgen -W "$options $switches" -- "$cur")
        return 0
    fi

    # The batch form: a switch, then one source.
    local first=${COMP_WORDS[1],,}
    case $first in
    /ipp | +ipp)
        ((COMP_CWORD == 2)) && _zanverc_files "$cur" .ipp
        return 0
        ;;
    /ruby | +ruby)
        ((COMP_CWORD == 2)) && _zanverc_files "$cur" .rb
        return 0
        ;;
    esac

    case $prev in
    --list | --compiler)
        _zanverc_files "$cur"
        return 0
        ;;
    --int-dir)
        local IFS=$'\n'
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
        return 0
        ;;
    --eol)
        mapfile -t COMPREPLY < <(compgen -W "lf crlf" -- "$cur")
        return 0
        ;;
    --include-style)
        mapfile -t COMPREPLY < <(compgen -W "slash backslash" -- "$cur")
        return 0
        ;;
    --diagnostics)
        mapfile -t COMPREPLY < <(compgen -W "gcc github" -- "$cur")
        return 0
        ;;
    --compiler-option | --compile-time-limit)
        return 0
        ;;
    -o | --output)
        [[ -z $cur || $cur == - ]] && COMPREPLY+=(-)
        _zanverc_files "$cur"
        return 0
        ;;
    esac

    # The long form: options until "--", then sources of the dialect named so far.
    local word endings=() options_ended=
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in
        --) options_ended=1 ;;
        --ipp) endings=(.ipp) ;;
        --ruby) endings=(.rb) ;;
        esac
    done
    if [[ -z $options_ended && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return 0
    fi
    ((${#endings[@]} == 0)) && endings=(.ipp .rb)
    _zanverc_files "$cur" "${endings[@]}"
    return 0
}

complete -F _zanverc zanverc
