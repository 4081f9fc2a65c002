#!/usr/bin/env bash
# Tab completion of farlo-cli, driven as bash drives it: COMP_WORDS and
# COMP_CWORD set, the completion function called, COMPREPLY read.
#   CompletionTest.sh COMPLETION-FILE FARLO-CLI
# The commands and options offered are compared with what farlo-cli's own
# help prints, so a new command or option cannot be forgotten here.
set -euo pipefail
completion="$1"
cli="$2"
failures=0

# shellcheck source=/dev/null
source "$completion"
complete -p farlo-cli >/dev/null

# complete WORD...: the completions of the last word.
complete_words() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _farlo_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
  local what="$1" expected="$2" actual="$3"
  if [ "$expected" != "$actual" ]; then
    echo "FAIL: $what"
    echo "  expected: $(echo "$expected" | tr '\n' ' ')"
    echo "  offered:  $(echo "$actual" | tr '\n' ' ')"
    failures=$((failures + 1))
  fi
}

expect "farlo-cli dec<TAB>" "decode" "$(complete_words farlo-cli dec)"
expect "farlo-cli --encoding cp1252 loc<TAB>" "$(printf 'localtime\nlocations\nlocator')" \
  "$(complete_words farlo-cli --encoding cp1252 loc)"

# The commands are those of "farlo-cli help", and "help" itself.
commands="$("$cli" help | sed -n 's/^  \([a-z][a-z-]*\) .*/\1/p')"
expect "farlo-cli <TAB>" "$(printf '%s\nhelp\n' "$commands" | sort)" "$(complete_words farlo-cli '')"
expect "farlo-cli help lo<TAB>" "$(printf 'localtime\nlocations\nlocator\nlog-summary')" \
  "$(complete_words farlo-cli help lo)"

# Every option in a command's usage line is offered after "--".
for command in $commands; do
  offered="$(complete_words farlo-cli "$command" --)"
  for option in $("$cli" help "$command" | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    if ! grep -qx -- "$option" <<<"$offered"; then
      echo "FAIL: farlo-cli $command --<TAB> does not offer $option"
      failures=$((failures + 1))
    fi
  done
done

# The input kinds are those decode's usage names.
kinds="$("$cli" help decode | sed -n 's/.*\[--input \([a-z|]*\)\].*/\1/p' | tr '|' '\n' | sort)"
expect "farlo-cli decode --input <TAB>" "$kinds" "$(complete_words farlo-cli decode --input '')"
expect "farlo-cli decode --input h<TAB>" "hex" "$(complete_words farlo-cli decode --input h)"
formats="$("$cli" help decode | sed -n 's/.*\[--format \([a-z|]*\)\].*/\1/p' | tr '|' '\n' | sort)"
expect "farlo-cli decode --format <TAB>" "$formats" "$(complete_words farlo-cli decode --format '')"
expect "farlo-cli decode --tuner Sony\\ ST-SE7<TAB>" 'Sony\ ST-SE700' \
  "$(complete_words farlo-cli decode --tuner 'Sony\ ST-SE7')"

# Recordings and folders are file names.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/Evening"
: >"$scratch/session.capture"
expect "farlo-cli decode --input capture <dir>/sess<TAB>" "$scratch/session.capture" \
  "$(complete_words farlo-cli decode --input capture "$scratch/sess")"
expect "farlo-cli log-summary --folder <dir>/<TAB>" "$scratch/Evening" \
  "$(complete_words farlo-cli log-summary --folder "$scratch/")"
expect "farlo-cli distance <TAB> offers no file" "" "$(complete_words farlo-cli distance "$scratch/")"

if [ "$failures" -ne 0 ]; then
  echo "$failures completion check(s) failed"
  exit 1
fi
echo "completion of farlo-cli: all checks passed"
