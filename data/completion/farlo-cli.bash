# Tab completion of farlo-cli for bash: the commands, each command's
# options, the values of the options that take a fixed set, and file and
# folder names where a command reads a file or a program folder.
# Installed as share/bash-completion/completions/farlo-cli, where
# bash-completion finds it when "farlo-cli" is first completed.

_farlo_cli_commands="bearing coords decode distance find-afs find-stn guess help import-hex listen localtime locations locator log-summary ownlocation partial squares stations"

# Options of each command; "--folder" and friends of the station commands.
_farlo_cli_options() {
  local station="--folder --countries --own-lists"
  case "$1" in
    decode) echo "--input --format --validity-on --validity-off --rbds --full-ps --start --events --help --tuner --keep-rds --freq --realtime --rate --freq-offset --iq-format" ;;
    listen) echo "--seconds --password-file --freq --gain --ppm --help" ;;
    import-hex) echo "--folder --freq --start" ;;
    stations | find-stn | find-afs) echo "$station" ;;
    partial) echo "--match-case --remove-spaces --pi --freq --count $station" ;;
    locations) echo "--folder" ;;
    log-summary) echo "--folder --sort" ;;
    squares) echo "--map" ;;
    localtime) echo "--dst --utc" ;;
    guess) echo "--pi --ecc --ct --dst --mode --flags" ;;
  esac
}

_farlo_cli() {
  local cur prev
  cur="${COMP_WORDS[COMP_CWORD]}"
  prev=""
  if [ "$COMP_CWORD" -gt 0 ]; then prev="${COMP_WORDS[COMP_CWORD - 1]}"; fi
  COMPREPLY=()

  # The command is the first word that is neither an option nor the value
  # of --encoding, which every command takes.
  local command="" i=1
  while [ "$i" -lt "$COMP_CWORD" ]; do
    case "${COMP_WORDS[i]}" in
      --encoding) i=$((i + 1)) ;;
      -*) ;;
      *)
        command="${COMP_WORDS[i]}"
        break
        ;;
    esac
    i=$((i + 1))
  done

  case "$prev" in
    --encoding)
      mapfile -t COMPREPLY < <(compgen -W "utf8 cp1252" -- "$cur")
      return 0
      ;;
    --input)
      mapfile -t COMPREPLY < <(compgen -W "bits hex xdr capture mpx iq" -- "$cur")
      return 0
      ;;
    --format)
      mapfile -t COMPREPLY < <(compgen -W "text dump json" -- "$cur")
      return 0
      ;;
    --iq-format)
      mapfile -t COMPREPLY < <(compgen -W "u8 cs16" -- "$cur")
      return 0
      ;;
    --sort)
      mapfile -t COMPREPLY < <(compgen -W "Freq ID Station Date UTC PI PS Dist/km" -- "$cur")
      return 0
      ;;
    --mode)
      mapfile -t COMPREPLY < <(compgen -W "1 2 3" -- "$cur")
      return 0
      ;;
    --keep-rds)
      mapfile -t COMPREPLY < <(compgen -W "0 1 2 3" -- "$cur")
      return 0
      ;;
    --tuner)
      # Tuner names hold blanks: offered quoted, one per line.
      local tuner
      while IFS= read -r tuner; do
        COMPREPLY+=("$(printf '%q' "$tuner")")
      done < <(compgen -W "'None' 'Sony ST-SE520' 'Sony ST-SE700' 'Sony ST-SA3ES' 'Sony ST-SA5ES' 'Kenwood KT-6040'" -- "${cur//\\/}")
      return 0
      ;;
    --folder)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return 0
      ;;
    --password-file)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return 0
      ;;
    --validity-on | --validity-off | --start | --freq | --seconds | --countries | --map | --utc | --pi | --ecc | --ct | --flags)
      return 0 # a value of the listener's own
      ;;
  esac

  if [ -z "$command" ]; then
    if [[ "$cur" == -* ]]; then
      mapfile -t COMPREPLY < <(compgen -W "--encoding --help" -- "$cur")
    else
      mapfile -t COMPREPLY < <(compgen -W "$_farlo_cli_commands" -- "$cur")
    fi
    return 0
  fi

  if [[ "$cur" == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$(_farlo_cli_options "$command") --encoding" -- "$cur")
    return 0
  fi
  case "$command" in
    help) mapfile -t COMPREPLY < <(compgen -W "${_farlo_cli_commands/help /}" -- "$cur") ;;
    decode | import-hex | log-summary)
      # Recordings and day files.
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      ;;
  esac
  return 0
}

complete -F _farlo_cli farlo-cli
