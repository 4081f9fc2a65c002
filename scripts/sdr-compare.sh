#!/usr/bin/env bash
# Measures the software-radio decoder on generated signals, on a Release
# build (the sanitizer and debug runs keep their signals to a few seconds):
#
#   scripts/sdr-compare.sh BUILD_DIR [PEER_DECODER]
#
# For each SNR (RDS power to white noise in the RDS band, dB) it generates
# SECONDS of MPX at 171 kHz with farlo-sdr-gen (the test modulator), decodes
# it with "farlo-cli decode --input mpx --format hex" and counts the whole
# groups received, and those of them that were never sent. Given the path of
# another decoder that reads raw S16LE MPX at 171 kHz on standard input and
# writes hex groups ("-r 171000 -o hex"), it counts the same for it, on the
# same recording. Then it decodes NOISE_SECONDS of noise-only MPX and IQ and
# reports any PI or group found.
#
# SECONDS_OF_SIGNAL (60), NOISE_SECONDS (600) and SNRS may be set in the
# environment.
set -euo pipefail

build=${1:?usage: scripts/sdr-compare.sh BUILD_DIR [PEER_DECODER]}
peer=${2:-}
cli=$build/src/cli/farlo-cli
gen=$build/tests/sources/farlo-sdr-gen
seconds=${SECONDS_OF_SIGNAL:-60}
noise_seconds=${NOISE_SECONDS:-600}
snrs=${SNRS:-"20 15 12 10 8 7 6 5 4 3 2 1 0 -1"}
for program in "$cli" "$gen"; do
  [ -x "$program" ] || { echo "missing $program (build farlo-cli and farlo-sdr-gen)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Whole groups on standard input (hex lines without "----"), and how many of
# them are not in the file of groups sent.
count_groups() {
  awk -v sent="$1" '
    BEGIN { while ((getline line < sent) > 0) { split(line, f, " "); ok[f[1] " " f[2] " " f[3] " " f[4]] = 1 } }
    NF >= 4 && $1 != "----" && $2 != "----" && $3 != "----" && $4 != "----" {
      key = toupper($1 " " $2 " " $3 " " $4); whole++; if (!(key in ok)) bad++
    }
    END { printf "%d %d\n", whole, bad }'
}

printf '%-6s %8s %14s %14s\n' "SNR" "sent" "farlo (unsent)" "peer (unsent)"
for snr in $snrs; do
  "$gen" mpx --rate 171000 --snr "$snr" --seconds "$seconds" --seed 7 --groups "$work/sent.hex" > "$work/mpx.raw"
  sent=$(wc -l < "$work/sent.hex")
  read -r fg fb < <("$cli" decode --input mpx --format hex "$work/mpx.raw" | count_groups "$work/sent.hex")
  peer_text="-"
  if [ -n "$peer" ]; then
    read -r pg pb < <("$peer" -r 171000 -o hex < "$work/mpx.raw" 2>/dev/null | count_groups "$work/sent.hex")
    peer_text="$pg ($pb)"
  fi
  printf '%-6s %8s %14s %14s\n' "$snr" "$sent" "$fg ($fb)" "$peer_text"
done

echo
echo "Noise only, $noise_seconds s:"
mpx_pi=$("$gen" noise --rate 171000 --seconds "$noise_seconds" --seed 11 | "$cli" decode --input mpx - | sed -n 's/^PI: //p')
mpx_groups=$("$gen" noise --rate 171000 --seconds "$noise_seconds" --seed 11 |
  "$cli" decode --input mpx --format hex - | count_groups /dev/null)
iq_pi=$("$gen" iq-noise --iq-rate 1024000 --seconds "$noise_seconds" --seed 12 |
  "$cli" decode --input iq --rate 1024000 --freq-offset 250000 - | sed -n 's/^PI: //p')
echo "  MPX: PI '${mpx_pi}', whole groups (none sent): ${mpx_groups% *}"
echo "  IQ:  PI '${iq_pi}'"
