#!/usr/bin/env bash
# What a SysOp gets from `cmake --install` and from the Debian package: the
# program, the manual page (which must lint and render cleanly) and the
# sample settings files, byte for byte with CR LF line ends. The installed
# samples must also be a working first setup for the installed program.
# Everything happens in temporary directories of its own; cpack is pointed
# at one with -B.
set -u
mervo=$1
build=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
failures=0
root=$E2E_TMP/install  # removed with the tmux server's files at exit
mkdir -p "$root"

fail() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }

# The expected bytes of the eight samples, spelled out here so that a
# changed sample is noticed.
crlf() { printf '%s\r\n' "$@"; }
expected() {
  case $1 in
    setup.dat) crlf /srv/tornado 255 200 1 1 0 1 0 1 0 1 0 1 0 1 0 1 0 1 ;;
    topcall.dat | topcps.dat | toppost.dat) crlf 1 "${1%.dat}" 6 10 6 50 14 1 7 0 ;;
    *) crlf 1 "${1%.dat}" 6 10 6 45 6 60 14 1 7 0 ;;
  esac
}
samples="setup.dat topcall.dat topcps.dat topdlf.dat topdlkb.dat toppost.dat topulf.dat topulkb.dat"
lists="users.lst stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst"

# check_tree ROOT: the files a first install needs, under ROOT.
check_tree() {
  local top=$1
  [ -x "$top/bin/mervo" ] || fail "bin/mervo missing or not executable"
  cmp -s "$top/share/man/man1/mervo.1" "$source_dir/packaging/mervo.1" || fail "share/man/man1/mervo.1 differs"
  local found
  found=$(cd "$top/share/mervo" 2>/dev/null && LC_ALL=C ls -A | tr '\n' ' ')
  [ "$found" = "$samples " ] || fail "share/mervo holds '$found'"
  for f in $samples; do
    cmp -s "$top/share/mervo/$f" <(expected "$f") || fail "share/mervo/$f: $(od -c "$top/share/mervo/$f" | head -3)"
  done
}

case="cmake --install"
if cmake --install "$build" --prefix "$root/prefix" >"$root/install.log" 2>&1; then
  check_tree "$root/prefix"
  cmp -s "$root/prefix/bin/mervo" "$mervo" || fail "bin/mervo is not the built program"
else
  fail "$(cat "$root/install.log")"
fi

case="first setup from the installed samples"
work=$root/bbs
mkdir -p "$work/tornado/mervo"
cp "$root/prefix/share/mervo/"*.dat "$work/"
"$build/tools/make_demo" "$root/demo" >/dev/null && cp "$root/demo/tornado/users.tor" "$work/tornado/"
# Only the Tornado directory differs from the sample.
sed -i "1s|.*|$work/tornado\r|" "$work/setup.dat"
(cd "$work" && "$root/prefix/bin/mervo" DO </dev/null >"$root/out" 2>"$root/err")
status=$?
[ "$status" -eq 0 ] || fail "exit status $status: $(cat "$root/err")"
[ -s "$root/out" ] || [ -s "$root/err" ] && fail "printed something: $(cat "$root/out" "$root/err")"
for f in $lists; do [ -s "$work/tornado/mervo/$f" ] || fail "$f not written"; done

# Both editors load and save the samples: saving unchanged values must give
# back the same bytes, in a new file (each save replaces the file whole).
inodes() { (cd "$work" && stat -c '%n %i' "$@"); }
digests() { (cd "$work" && md5sum "$@"); }
editor_round_trip() {  # WORD SCREEN_TEXT SAVE_KEY FILE...
  local word=$1 shown=$2 key=$3
  shift 3
  local before_inodes before_digests
  before_inodes=$(inodes "$@")
  before_digests=$(digests "$@")
  e2e_run "cd '$work' && '$root/prefix/bin/mervo' $word"
  e2e_wait_for "$shown" || fail "the editor did not show '$shown'"
  e2e_keys "$key"
  e2e_wait_done || fail "the editor did not end"
  [ "$E2E_STATUS" = 0 ] || fail "exit status $E2E_STATUS"
  [ "$(digests "$@")" = "$before_digests" ] || fail "saved files differ: $(cd "$work" && od -c "$@" | head -5)"
  local name old new
  for name in "$@"; do
    old=$(grep "^$name " <<<"$before_inodes")
    new=$(inodes "$name")
    [ -n "$old" ] && [ -n "$new" ] && [ "$old" != "$new" ] || fail "$name was not saved ($old, $new)"
  done
}
if e2e_start; then
  case="SETUP saves the sample setup.dat with D"
  editor_round_trip SETUP "Path to Tornado User List" D setup.dat
  case="SETTRS saves the seven samples with F10"
  editor_round_trip SETTRS 'Setup `Top 10 Callers` Script' F10 ${samples#setup.dat }
else
  case="tmux"
  fail "no 80x25 tmux pane"
fi

case="manual page"
man_page=$source_dir/packaging/mervo.1
if command -v mandoc >/dev/null; then
  lint=$(mandoc -Tlint -Wwarning "$man_page" 2>&1) || fail "mandoc -Tlint: $lint"
else
  fail "mandoc is not installed (scripts/ensure-packages.sh installs it)"
fi
summary=$(lexgrog "$man_page" 2>&1) || fail "lexgrog: $summary"
[[ $summary == *'"mervo - '* ]] || fail "lexgrog finds no NAME line: $summary"
MANWIDTH=80 MANPAGER=cat man --warnings -l "$man_page" >"$root/man.txt" 2>"$root/man.err" || fail "man -l failed"
[ -s "$root/man.err" ] && fail "man -l warns: $(cat "$root/man.err")"
grep -qiw 'warning:' "$root/man.txt" && fail "rendered page holds a warning: $(grep -iw 'warning:' "$root/man.txt")"
wide=$(awk 'length > 80' "$root/man.txt")
[ -z "$wide" ] || fail "rendered lines wider than 80 columns: $wide"
for heading in NAME SYNOPSIS "COMMAND WORDS" FILES "EXIT STATUS" "RUNNING FROM CRON" EDITORS TERMINAL DIAGNOSTICS; do
  grep -qx "$heading" "$root/man.txt" || fail "no section $heading"
done

case="Debian package"
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  if (cd "$root" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$root/pkg" >"$root/cpack.log" 2>&1); then
    deb=$(ls "$root/pkg"/mervo_*.deb 2>/dev/null)
    if [ -n "$deb" ]; then
      [ "$(dpkg-deb -f "$deb" Package)" = mervo ] || fail "package name $(dpkg-deb -f "$deb" Package)"
      [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
      depends=$(dpkg-deb -f "$deb" Depends)
      if objdump -p "$mervo" 2>/dev/null | grep -q 'NEEDED.*libncursesw\.so\.6'; then
        [[ $depends == *libncursesw6* ]] || fail "Depends lacks libncursesw6: $depends"
      fi
      listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort | tr '\n' ' ')
      want="./usr/bin/mervo ./usr/share/man/man1/mervo.1"
      for f in $samples; do want="$want ./usr/share/mervo/$f"; done
      want=$(tr ' ' '\n' <<<"$want" | LC_ALL=C sort | tr '\n' ' ')
      [ "$listed" = "$want" ] || fail "package lists '$listed'"
      dpkg-deb -x "$deb" "$root/debroot" && check_tree "$root/debroot/usr"
      "$root/debroot/usr/bin/mervo" </dev/null >/dev/null 2>&1 || fail "the packaged program does not run"
    else
      fail "no .deb made: $(cat "$root/cpack.log")"
    fi
  else
    fail "cpack: $(cat "$root/cpack.log")"
  fi
else
  echo "SKIP: cpack or dpkg-deb missing, no Debian package checked"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "install: all cases passed"
