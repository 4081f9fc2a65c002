#!/usr/bin/env bash
# Builds the Debian package (scripts/package.sh) and checks it as the
# distribution would: its control data and contents (dpkg-deb), lintian
# (an error fails, warnings are listed), the metainfo and desktop entries
# as installed; then unpacks it into a throw-away root (dpkg -x) and runs
# the installed programs there: farlo --version and --demo, farlo-cli help,
# farlo-cli decode on the installed demo session, the manual pages and the Tab
# completion as bash-completion loads it.
#   scripts/check-package.sh [PACKAGE.deb]   (without one, it is built)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}

if [ "$#" -gt 0 ]; then
  deb="$1"
else
  deb="$("$FARLO_ROOT/scripts/package.sh")"
fi
echo "Checking $deb"
version="$(sed -n 's/^project(Farlo VERSION \([0-9.]*\) .*/\1/p' "$FARLO_ROOT/CMakeLists.txt")"
[ "$(basename "$deb")" = "farlo_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package is named $(basename "$deb"), not farlo_${version}_$(dpkg --print-architecture).deb"

echo "== dpkg-deb --info =="
dpkg-deb --info "$deb"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = farlo ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Section)" = hamradio ] || fail "Section is '$(field Section)'"
depends="$(field Depends)"
# libssl3 by hand (libcrypto is opened at run time), the rest by shlibdeps.
for needed in libssl3 qt6-qpa-plugins libqt6widgets6 libc6; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

echo "== dpkg-deb --contents =="
contents="$(dpkg-deb --contents "$deb")"
echo "$contents"
for path in usr/bin/farlo usr/bin/farlo-cli usr/bin/ostrin \
  usr/share/farlo/sample/ListFiles/FIN.lst.txt usr/share/farlo/demo/session.capture \
  usr/share/farlo/demo/session-xdr.txt usr/share/farlo/Maps/World.bmp usr/libexec/farlo/farlo-cli-sdr \
  usr/share/applications/farlo.desktop usr/share/applications/ostrin.desktop \
  usr/share/icons/hicolor/scalable/apps/farlo.svg usr/share/icons/hicolor/scalable/apps/ostrin.svg \
  usr/share/metainfo/com.quorvane.Farlo.metainfo.xml usr/share/bash-completion/completions/farlo-cli \
  usr/share/man/man1/farlo.1.gz usr/share/man/man1/farlo-cli.1.gz usr/share/man/man1/ostrin.1.gz \
  usr/share/doc/farlo/copyright usr/share/doc/farlo/changelog.gz; do
  grep -q " \./$path\$" <<<"$contents" || fail "the package lacks /$path"
done
if grep -v ' root/root ' <<<"$contents" | grep -q .; then fail "files not owned by root"; fi

echo "== lintian (errors fail, warnings listed) =="
# Run as root it says so on standard error; that is no finding.
if ! lintian --fail-on error --display-level ">=warning" "$deb" 2> >(grep -v 'running with root privileges' >&2); then
  fail "lintian reports errors"
fi

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
usr="$root/usr"

echo "== AppStream metainfo and desktop entries as installed =="
appstreamcli validate --no-net "$usr/share/metainfo/com.quorvane.Farlo.metainfo.xml" || fail "appstreamcli validate"
if desktop-file-validate "$usr"/share/applications/*.desktop 2>&1 | grep .; then fail "desktop-file-validate"; fi

echo "== The installed programs =="
"$usr/bin/farlo" --version || fail "farlo --version"
"$usr/bin/farlo-cli" help >"$root/help.txt" || fail "farlo-cli help"
grep -q '^  decode ' "$root/help.txt" || fail "farlo-cli help lists no decode"
# The demo session as farlo --demo replays it, found where the package put it.
decoded="$("$usr/bin/farlo-cli" decode --input capture --tuner "Sony ST-SE700" "$usr/share/farlo/demo/session.capture")" ||
  fail "farlo-cli decode of the installed demo session"
echo "$decoded"
for line in "Freq: " "PI: " "PS: " "Country: "; do
  grep -q "^$line" <<<"$decoded" || fail "the decoded demo session has no '$line' line"
done
# A software-radio run goes through the companion, found from the installed
# farlo-cli: a second of silent multiplex decodes to no station.
head -c 342000 /dev/zero >"$root/silence.mpx"
"$usr/bin/farlo-cli" decode --input mpx "$root/silence.mpx" | grep -q '^Block error rate: 100.0%' ||
  fail "farlo-cli decode --input mpx does not reach the installed farlo-cli-sdr"
"$usr/bin/farlo-cli" decode --input xdr "$usr/share/farlo/demo/session-xdr.txt" | grep -q '^PI: ' ||
  fail "farlo-cli decode --input xdr of the installed XDR session"

# The menu's "Farlo Demo" command, on Qt's offscreen platform with a home
# of its own: it prepares its folder from the installed samples, then keeps
# running until stopped. Wait for the lists to arrive (or the program to
# end), however long a loaded machine takes, then stop it.
home="$root/home"
mkdir -p "$home"
lists="$home/.local/share/Quorvane/FarloDemo/ListFiles/FIN.lst.txt"
HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
  "$usr/bin/farlo" --demo >"$root/demo.log" 2>&1 &
demo=$!
for _ in $(seq 600); do
  if [ -f "$lists" ] || ! kill -0 "$demo" 2>/dev/null; then break; fi
  sleep 0.2
done
if kill -0 "$demo" 2>/dev/null; then
  kill "$demo"
  wait "$demo" 2>/dev/null || true
else
  status=0
  wait "$demo" || status=$?
  fail "farlo --demo ended by itself with status $status: $(cat "$root/demo.log")"
fi
[ -f "$lists" ] || fail "farlo --demo did not take the installed sample lists"

echo "== Manual pages =="
for page in farlo farlo-cli ostrin; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$usr/share/man/man1/farlo-cli.1.gz" 2>/dev/null | grep -q 'usage: farlo-cli decode' ||
  fail "man farlo-cli shows no decode"

echo "== Tab completion, loaded as bash-completion loads it =="
completion_user="$(mktemp -d)"
trap 'rm -rf "$root" "$completion_user"' EXIT
loaded="$(XDG_DATA_DIRS="$usr/share" BASH_COMPLETION_USER_DIR="$completion_user" PATH="$usr/bin:$PATH" bash -c '
  source /usr/share/bash-completion/bash_completion
  __load_completion farlo-cli || exit 1
  COMP_WORDS=(farlo-cli dec); COMP_CWORD=1; COMP_LINE="farlo-cli dec"; COMP_POINT=${#COMP_LINE}
  "$(complete -p farlo-cli | sed -n "s/.*-F \([^ ]*\) .*/\1/p")" farlo-cli dec farlo-cli
  echo "${COMPREPLY[*]}"')" || fail "bash-completion does not load the installed completion"
[ "$loaded" = decode ] || fail "farlo-cli dec<TAB> gives '$loaded', not decode"
bash "$FARLO_ROOT/tests/packaging/CompletionTest.sh" "$usr/share/bash-completion/completions/farlo-cli" \
  "$usr/bin/farlo-cli" || fail "the installed completion"

if [ "$failures" -ne 0 ]; then
  echo "check-package: $failures check(s) failed" >&2
  exit 1
fi
echo "check-package: $deb is fine"
