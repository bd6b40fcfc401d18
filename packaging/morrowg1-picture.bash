# bash completion for morrowg1-picture: its subcommands, each one's options,
# the formats after --from and --to, and file names everywhere else.

_morrowg1_picture() {
    local current=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]}
    local formats='image source ans bin xb png'
    local subcommand='' word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD - 1}"; do
        case $word in
            convert | show | png | check)
                subcommand=$word
                break
                ;;
        esac
    done

    case $previous in
        --from | --to)
            COMPREPLY=($(compgen -W "$formats" -- "$current"))
            return
            ;;
        --spacing)
            COMPREPLY=($(compgen -W '8 9' -- "$current"))
            return
            ;;
        --scale)
            COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8' -- "$current"))
            return
            ;;
    esac

    local options
    case $subcommand in
        '') options='convert show png check --help --version' ;;
        convert) options='--from --to --help' ;;
        show) options='--from --help' ;;
        png) options='--from --spacing --scale --aspect --still --help' ;;
        check) options='--help' ;;
    esac
    if [[ -z $subcommand || $current == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$current"))
        return
    fi
    COMPREPLY=($(compgen -f -- "$current"))
} && complete -o filenames -o bashdefault -F _morrowg1_picture morrowg1-picture
