#!/usr/bin/env bash
# Takes a screenshot of Farlo's demo: starts `farlo --demo` on a virtual X
# display (Xvfb, 1280x900), waits until the main window is shown and the
# demo has played for a while, saves the picture and stops Farlo.
#
#   scripts/screenshot.sh [OUT.png]          (default docs/screenshot.png)
#
# Farlo is the build of scripts/run.sh (build/release/src/ui/farlo) unless
# FARLO_BIN names another. Everything Farlo writes (settings, program
# folder) goes to a temporary HOME that is removed afterwards, so the real
# settings are never touched.
#
# Environment:
#   FARLO_BIN           the program to run
#   FARLO_SHOT_WAIT     seconds of demo before the picture (default 15)
#   FARLO_SHOT_TIMEOUT  seconds to wait for the window (default 30)
#   FARLO_SHOT_ROOT=1   take the whole screen instead of the main window
#   FARLO_SHOT_KEEP=1   keep the temporary folder (with Farlo's output)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out="${1:-$FARLO_ROOT/docs/screenshot.png}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
bin="${FARLO_BIN:-$FARLO_ROOT/build/release/src/ui/farlo}"
wait_s="${FARLO_SHOT_WAIT:-15}"
timeout_s="${FARLO_SHOT_TIMEOUT:-30}"

# The part that runs on the virtual display.
if [ "${FARLO_SHOT_INNER:-}" = 1 ]; then
  work="$FARLO_SHOT_WORK"
  log="$work/farlo.log"
  read -r -a farlo_args <<<"$FARLO_SHOT_ARGS"

  cd "$work/program"
  "$bin" "${farlo_args[@]}" >"$log" 2>&1 &
  pid=$!

  # shellcheck disable=SC2317  # run by the EXIT trap
  stop_farlo() {
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "screenshot: Farlo did not stop on SIGTERM; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
  }
  trap stop_farlo EXIT

  # The main window: a viewable top-level window whose title starts with
  # "Farlo" (Qt's own helper windows are never mapped).
  find_window() {
    local id
    for id in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "[^"]*Farlo.*/\1/p'); do
      if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        echo "$id"
        return 0
      fi
    done
    return 1
  }

  window=""
  deadline=$((SECONDS + timeout_s))
  while [ -z "$window" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "screenshot: Farlo ended before showing its window; its output:" >&2
      cat "$log" >&2
      exit 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "screenshot: no Farlo window after ${timeout_s} s; its output:" >&2
      cat "$log" >&2
      exit 1
    fi
    window="$(find_window || true)"
    [ -n "$window" ] || sleep 0.3
  done
  echo "screenshot: window $window shown; letting the demo play for ${wait_s} s"
  sleep "$wait_s"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "screenshot: Farlo ended during the demo; its output:" >&2
    cat "$log" >&2
    exit 1
  fi

  target="$window"
  [ "${FARLO_SHOT_ROOT:-}" = 1 ] && target=root
  mkdir -p "$(dirname "$FARLO_SHOT_OUT")"
  import -window "$target" "$FARLO_SHOT_OUT"
  exit 0
fi

for tool in xvfb-run xwininfo import; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "screenshot: '$tool' is missing (packages xvfb, x11-utils, imagemagick); no screenshot taken"
    exit 0
  fi
done
if [ ! -x "$bin" ]; then
  echo "screenshot: $bin not found; build it with scripts/run.sh or set FARLO_BIN" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/farlo-shot.XXXXXX")"
cleanup() {
  if [ "${FARLO_SHOT_KEEP:-}" = 1 ]; then
    echo "screenshot: kept $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime" "$work/program"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM

# A build from before the demo existed still gives a picture: it gets the
# sample lists in its program folder and, where it can replay one, the demo
# capture. Asking for the help runs offscreen and briefly, since an older
# build may answer it by opening its window.
help="$(cd "$work/program" && { QT_QPA_PLATFORM=offscreen timeout 5 "$bin" --help 2>/dev/null || true; })"
if grep -q -- '--demo' <<<"$help"; then
  shot_args="--demo"
else
  cp -r "$FARLO_ROOT/data/sample/ListFiles" "$work/program/"
  if grep -q -- '--source' <<<"$help"; then
    shot_args="--source capture:$FARLO_ROOT/data/demo/session.capture"
    echo "screenshot: this Farlo has no --demo; replaying the demo capture with --source"
  else
    shot_args=""
    echo "screenshot: this Farlo has no --demo; showing it on the sample lists without reception"
  fi
fi

FARLO_SHOT_INNER=1 FARLO_SHOT_WORK="$work" FARLO_SHOT_OUT="$out" FARLO_SHOT_ARGS="$shot_args" \
  FARLO_BIN="$bin" FARLO_SHOT_WAIT="$wait_s" FARLO_SHOT_TIMEOUT="$timeout_s" \
  xvfb-run -a -s "-screen 0 1280x900x24 -nolisten tcp" bash "${BASH_SOURCE[0]}" "$out"
echo "screenshot: saved $out"
