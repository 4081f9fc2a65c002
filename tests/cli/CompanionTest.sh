#!/usr/bin/env bash
# farlo-cli hands a software-radio run to farlo-cli-sdr, beside it, with the
# same arguments and streams; without the companion it says what is missing.
#   CompanionTest.sh FARLO_CLI FARLO_SDR_GEN
set -euo pipefail
cli="$1"
gen="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$gen" mpx --seconds 3 --snr 30 >"$tmp/station.mpx"

out="$("$cli" decode --input mpx "$tmp/station.mpx")" || fail "decode of a file ended with $?"
grep -q '^PI: ' <<<"$out" || fail "no station from a file: $out"
grep -q '^Block error rate: ' <<<"$out" || fail "no block error rate from a file: $out"

out="$("$cli" decode --input mpx - <"$tmp/station.mpx")" || fail "decode of standard input ended with $?"
grep -q '^PI: ' <<<"$out" || fail "no station from standard input: $out"

# A usage error is farlo-cli's own, before any hand-over.
status=0
"$cli" decode --input iq "$tmp/station.mpx" 2>"$tmp/err" >/dev/null || status=$?
[ "$status" -eq 2 ] || fail "an iq decode without --rate ended with $status, not 2"

# farlo-cli alone, its companion not installed beside it.
mkdir "$tmp/alone"
cp "$cli" "$tmp/alone/farlo-cli"
status=0
"$tmp/alone/farlo-cli" decode --input mpx "$tmp/station.mpx" >/dev/null 2>"$tmp/err" || status=$?
[ "$status" -eq 1 ] || fail "without the companion the decode ended with $status, not 1"
grep -q 'farlo-cli-sdr' "$tmp/err" || fail "without the companion the message does not name it: $(cat "$tmp/err")"

# Hex logs never leave farlo-cli: its own decode answers.
printf '6201 0408 E20D 5349\n6201 0408 E20D 5349\n6201 0408 E20D 5349\n' >"$tmp/groups.txt"
"$tmp/alone/farlo-cli" decode --input hex "$tmp/groups.txt" | grep -q '^PI: 6201' || fail "a hex decode needs the companion"

[ "$failures" -eq 0 ] || exit 1
echo "companion: all checks passed"
