#!/usr/bin/env bash
# What a SysOp gets from `cmake --install` and from the .deb and .rpm
# packages: the same files in each (the program, the gzipped manual page,
# the sample settings files byte for byte with CR LF line ends, and the
# copyright, changelog, README and examples of share/doc/mervo), each text
# naming the directories of the prefix it was installed to. The manual page
# must lint and render cleanly, lintian and rpmlint find nothing, the
# systemd examples verify, and the installed samples are a working first
# setup for the installed program.
# Everything happens in temporary directories of its own; cpack is pointed
# at one with -B.
set -u
mervo=$1
build=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"
# The packages install under /usr and cpack makes them only from a program
# that names the samples there; a build configured for another prefix (a
# plain cmake build is for /usr/local) cannot be tested here.
cpack_value() { sed -n "s/^set($1 \"\(.*\)\")\$/\1/p" "$build/CPackConfig.cmake" 2>/dev/null; }
samples_named=$(cpack_value CPACK_MERVO_SAMPLE_DIRECTORY)
samples_packaged=$(cpack_value CPACK_MERVO_PACKAGE_SAMPLE_DIRECTORY)
if [ -z "$samples_named" ] || [ -z "$samples_packaged" ]; then
  echo "FAIL: $build/CPackConfig.cmake names no sample directories" >&2
  exit 1
fi
if [ "$samples_named" != "$samples_packaged" ]; then
  echo "SKIP: $build is configured for the prefix $(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt"):" \
    "its program names the samples in $samples_named, but the packages install them in $samples_packaged;" \
    "configure with -DCMAKE_INSTALL_PREFIX=/usr (scripts/build.sh does) to run this test"
  exit 77
fi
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

# The credits, from the one place that holds them.
credit() { sed -n "s/^inline constexpr std::string_view k$1 = \"\(.*\)\";\$/\1/p" "$source_dir/src/base/credits.h"; }
version=$(credit VersionText)
maintainer="$(credit AuthorName) <$(credit AuthorEmail)>"
holder="$(credit CopyrightYears) $(credit AuthorName)"

# Every file an install puts under its prefix, and the same list from a tree.
installed_files() {
  local f
  echo bin/mervo
  for f in README.md changelog.gz copyright examples/mervo-do.path examples/mervo-do.service \
    examples/mervo-do.timer examples/mervo.crontab; do
    echo "share/doc/mervo/$f"
  done
  echo share/man/man1/mervo.1.gz
  for f in $samples; do echo "share/mervo/$f"; done
}
want_files=$(installed_files | LC_ALL=C sort)
files_under() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }

# configured FILE PREFIX: a source text with the directories of PREFIX.
configured() {
  sed -e "s|@MERVO_SAMPLE_DIR@|$2/share/mervo|g" -e "s|@MERVO_BIN_DIR@|$2/bin|g" \
    -e "s|@MERVO_DOC_DIR@|$2/share/doc/mervo|g" -e "s|@MERVO_VERSION@|$version|g" "$1"
}

# The licence text of LICENSE, as a Debian copyright file carries it.
license_in_copyright() {
  sed -n '/^Permission is hereby granted/,$p' "$source_dir/LICENSE" | sed -e 's/^$/./' -e 's/^/ /'
}

# check_tree TOP PREFIX: the files of an install to PREFIX, found under TOP.
check_tree() {
  local top=$1 prefix=$2 f
  local found
  found=$(files_under "$top")
  [ "$found" = "$want_files" ] || fail "$top holds: $(diff <(echo "$want_files") <(echo "$found") | grep '^[<>]' | tr '\n' ' ')"
  [ -x "$top/bin/mervo" ] || fail "bin/mervo missing or not executable"
  local modes
  modes=$(find "$top" -type d ! -perm 755 -printf '%m %P\n')
  [ -z "$modes" ] || fail "directories without the usual modes: $modes"
  local page=$top/share/man/man1/mervo.1.gz
  cmp -s <(zcat "$page") <(configured "$source_dir/packaging/mervo.1.in" "$prefix") ||
    fail "share/man/man1/mervo.1.gz is not the manual page for $prefix"
  [ "$(od -An -tx1 -j4 -N4 "$page" | tr -d ' ')" = 00000000 ] || fail "the manual page's gzip header holds a time"
  if [ "$prefix" != /usr ] && zgrep -q '/usr/share/mervo' "$page"; then
    fail "the manual page for $prefix names /usr/share/mervo"
  fi
  for f in mervo-do.path mervo-do.service mervo-do.timer mervo.crontab; do
    cmp -s "$top/share/doc/mervo/examples/$f" <(configured "$source_dir/packaging/examples/$f.in" "$prefix") ||
      fail "examples/$f is not the example for $prefix"
  done
  cmp -s "$top/share/doc/mervo/README.md" "$source_dir/README.md" || fail "share/doc/mervo/README.md differs"
  local copyright=$top/share/doc/mervo/copyright
  grep -qx "Upstream-Contact: $maintainer" "$copyright" || fail "copyright names no contact '$maintainer'"
  grep -qx "Copyright: $holder" "$copyright" || fail "copyright names no holder '$holder'"
  [ "$(sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 | sed -n '/^ Permission/,$p')" = "$(license_in_copyright)" ] ||
    fail "the licence text of copyright is not that of LICENSE"
  local changelog
  changelog=$(zcat "$top/share/doc/mervo/changelog.gz")
  [ "$(head -1 <<<"$changelog")" = "mervo ($version) unstable; urgency=medium" ] || fail "changelog starts: $(head -1 <<<"$changelog")"
  [[ $changelog == *" -- $maintainer  "* ]] || fail "changelog is not signed by $maintainer"
  for f in $samples; do
    cmp -s "$top/share/mervo/$f" <(expected "$f") || fail "share/mervo/$f: $(od -c "$top/share/mervo/$f" | head -3)"
  done
}

# A tool the packages need: CI installs it (scripts/ensure-packages.sh), so
# there its absence is a failure; elsewhere the check is skipped.
missing_tool() {
  if [ -n "${CI:-}" ]; then
    fail "$1 is not installed (scripts/ensure-packages.sh installs it)"
  else
    echo "SKIP: $1 is not installed, $2 not checked"
  fi
}

# The README and the manual page point to the shipped examples rather than
# copy them: every example they name is shipped, the manual page names each
# one, and their crontab lines run the shipped line's command (the manual
# page's is the shipped line itself).
case="the examples the texts name"
shipped=$(cd "$source_dir/packaging/examples" && for f in *.in; do echo "${f%.in}"; done)
page_text=$(configured "$source_dir/packaging/mervo.1.in" /usr | sed 's/\\-/-/g')
for f in $shipped; do
  grep -qF "$f" <<<"$page_text" || fail "the manual page does not name examples/$f"
done
while read -r f; do
  grep -qx "$f" <<<"$shipped" || fail "$f is named but not shipped in packaging/examples/"
done < <(cat "$source_dir/README.md" - <<<"$page_text" | grep -oE 'mervo-do\.[a-z]+|mervo\.crontab' | sort -u)
cron_lines() { grep -E '^ *[0-9*]+ [0-9*]+ [*] [*] [*] ' | sed 's/^ *//'; }
shipped_cron=$(configured "$source_dir/packaging/examples/mervo.crontab.in" /usr | cron_lines)
[ -n "$shipped_cron" ] && [ "$(wc -l <<<"$shipped_cron")" = 1 ] || fail "examples/mervo.crontab holds no one job line: $shipped_cron"
[ "$(cron_lines <<<"$page_text")" = "$shipped_cron" ] ||
  fail "the manual page's crontab line is not the shipped one: $(cron_lines <<<"$page_text")"
command_of() { sed -E 's/^([^ ]+ +){5}//'; }
readme_cron=$(cron_lines <"$source_dir/README.md")
[ -n "$readme_cron" ] || fail "the README shows no crontab line"
while read -r line; do
  [ "$(command_of <<<"$line")" = "$(command_of <<<"$shipped_cron")" ] ||
    fail "the README's crontab line runs another command than the shipped one: $line"
done <<<"$readme_cron"

case="the credits"
grep -qx "Copyright (C) $holder" "$source_dir/LICENSE" || fail "LICENSE does not name $holder"
# shellcheck disable=SC2016 # the variable's name, not its value
[ "$(sed -n 's/^project(mervo VERSION \([^ ]*\) .*/\1/p' "$source_dir/CMakeLists.txt")" = '${MERVO_CREDIT_VERSIONTEXT}' ] ||
  fail "CMakeLists.txt sets its own version"

# As a SysOp installs without a package: into /usr/local (here below DESTDIR).
# Installs and packages are made under a strict umask: what they put on a
# machine must be open to every user all the same.
case="cmake --install --prefix /usr/local"
local_root=$root/dest/usr/local
if (umask 077 && DESTDIR=$root/dest cmake --install "$build" --prefix /usr/local >"$root/install.log" 2>&1); then
  check_tree "$local_root" /usr/local
  cmp -s "$local_root/bin/mervo" "$mervo" || fail "bin/mervo is not the built program"
else
  fail "$(cat "$root/install.log")"
fi

case="first setup from the installed samples"
work=$root/bbs
mkdir -p "$work/tornado/mervo"
cp "$local_root/share/mervo/"*.dat "$work/"
"$build/tools/make_demo" "$root/demo" >/dev/null && cp "$root/demo/tornado/users.tor" "$work/tornado/"
# Only the Tornado directory differs from the sample.
sed -i "1s|.*|$work/tornado\r|" "$work/setup.dat"
(cd "$work" && "$local_root/bin/mervo" DO </dev/null >"$root/out" 2>"$root/err")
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
  e2e_run "cd '$work' && '$local_root/bin/mervo' $word"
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

# The page as each prefix gets it must lint and render cleanly.
lint_page() {  # PREFIX
  local page=$root/mervo.1.${1//\//_}
  configured "$source_dir/packaging/mervo.1.in" "$1" >"$page"
  if command -v mandoc >/dev/null; then
    lint=$(mandoc -Tlint -Wwarning "$page" 2>&1) || fail "mandoc -Tlint: $lint"
  else
    fail "mandoc is not installed (scripts/ensure-packages.sh installs it)"
  fi
  summary=$(lexgrog "$page" 2>&1) || fail "lexgrog: $summary"
  [[ $summary == *'"mervo - '* ]] || fail "lexgrog finds no NAME line: $summary"
  MANWIDTH=80 MANPAGER=cat man --warnings -l "$page" >"$root/man.txt" 2>"$root/man.err" || fail "man -l failed"
  [ -s "$root/man.err" ] && fail "man -l warns: $(cat "$root/man.err")"
  grep -qiw 'warning:' "$root/man.txt" && fail "rendered page holds a warning: $(grep -iw 'warning:' "$root/man.txt")"
  wide=$(awk 'length > 80' "$root/man.txt")
  [ -z "$wide" ] || fail "rendered lines wider than 80 columns: $wide"
  for heading in NAME SYNOPSIS "COMMAND WORDS" FILES "EXIT STATUS" "RUNNING FROM CRON" EDITORS TERMINAL DIAGNOSTICS; do
    grep -qx "$heading" "$root/man.txt" || fail "no section $heading"
  done
}
for prefix in /usr /usr/local; do
  case="manual page for $prefix"
  lint_page "$prefix"
done

# The packages' files: "MODE PATH" lines, directories left out.
deb_files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | LC_ALL=C sort; }
rpm_files() { rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$1" | awk '$1 !~ /^d/ { sub(/^\/usr\//, "", $2); print $2 }' | LC_ALL=C sort; }

case="Debian package"
deb_root=
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  if (cd "$root" && umask 077 && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$root/pkg" >"$root/cpack.log" 2>&1); then
    deb=$(ls "$root/pkg"/mervo_*.deb 2>/dev/null)
    if [ -n "$deb" ]; then
      field() { dpkg-deb -f "$deb" "$1"; }
      [ "$(field Package)" = mervo ] || fail "package name $(field Package)"
      [ "$(field Version)" = "$version" ] || fail "version $(field Version)"
      [ "$(field Maintainer)" = "$maintainer" ] || fail "maintainer $(field Maintainer)"
      [ "$(field Section)/$(field Priority)" = utils/optional ] || fail "section/priority $(field Section)/$(field Priority)"
      depends=$(field Depends)
      if objdump -p "$mervo" 2>/dev/null | grep -q 'NEEDED.*libncursesw\.so\.6'; then
        [[ $depends == *libncursesw6* ]] || fail "Depends lacks libncursesw6: $depends"
      fi
      [ "$(deb_files "$deb")" = "$want_files" ] || fail "package lists: $(deb_files "$deb" | tr '\n' ' ')"
      dpkg-deb -x "$deb" "$root/debroot" && deb_root=$root/debroot/usr && check_tree "$deb_root" /usr
      "$deb_root/bin/mervo" </dev/null >/dev/null 2>&1 || fail "the packaged program does not run"
      # Where setup.dat is missing, the words point to the samples the package installs.
      mkdir -p "$root/nowhere"
      words=$(cd "$root/nowhere" && "$deb_root/bin/mervo" DO </dev/null 2>&1)
      [[ $words == *" /usr/share/mervo/ "* ]] || fail "the packaged program names no /usr/share/mervo/: $words"
      if command -v lintian >/dev/null; then
        lintian --fail-on error,warning "$deb" >"$root/lintian.txt" 2>&1 || fail "lintian: $(cat "$root/lintian.txt")"
        grep -E '^(E|W): ' "$root/lintian.txt" && fail "lintian: $(cat "$root/lintian.txt")"
      else
        missing_tool lintian "the .deb"
      fi
    else
      fail "no .deb made: $(cat "$root/cpack.log")"
    fi
  else
    fail "cpack: $(cat "$root/cpack.log")"
  fi
else
  missing_tool "cpack or dpkg-deb" "the Debian package"
fi

case="systemd units"
if command -v systemd-analyze >/dev/null; then
  # The service starts the program itself, which verify looks for: here
  # below DESTDIR, not yet in /usr/local.
  examples=$root/units
  mkdir -p "$examples"
  for unit in mervo-do.service mervo-do.timer mervo-do.path; do
    sed "s|/usr/local/bin/mervo|$local_root/bin/mervo|" "$local_root/share/doc/mervo/examples/$unit" >"$examples/$unit"
  done
  # Documentation=man:mervo(1) must be found too: in the installed tree.
  verify=$(cd "$examples" && MANPATH=$local_root/share/man systemd-analyze verify \
    ./mervo-do.service ./mervo-do.timer ./mervo-do.path 2>&1) || fail "systemd-analyze verify: $verify"
  [ -z "$verify" ] || fail "systemd-analyze verify: $verify"
else
  missing_tool systemd-analyze "the systemd units"
fi

case="RPM package"
if command -v rpmbuild >/dev/null && command -v rpm >/dev/null; then
  if (cd "$root" && umask 077 && cpack --config "$build/CPackConfig.cmake" -G RPM -B "$root/rpm" >"$root/cpack-rpm.log" 2>&1); then
    rpm_file=$(ls "$root/rpm"/mervo-*.rpm 2>/dev/null)
    if [ -n "$rpm_file" ]; then
      tag() { rpm -qp --qf "%{$1}" "$rpm_file"; }
      [ "$(tag NAME) $(tag VERSION) $(tag LICENSE)" = "mervo $version MIT" ] || fail "name, version, licence: $(tag NAME) $(tag VERSION) $(tag LICENSE)"
      [ "$(tag PACKAGER)" = "$maintainer" ] || fail "packager $(tag PACKAGER)"
      [ "$(rpm_files "$rpm_file")" = "$want_files" ] || fail "package lists: $(rpm_files "$rpm_file" | tr '\n' ' ')"
      # The same files as the .deb, byte for byte.
      if [ -n "$deb_root" ]; then
        digests=$(rpm -qp --qf '[%{FILEDIGESTS} %{FILENAMES}\n]' "$rpm_file" | awk 'NF == 2 { sub(/^\/usr\//, "", $2); print $1, $2 }' | LC_ALL=C sort -k2)
        deb_digests=$(cd "$deb_root" && installed_files | LC_ALL=C sort | xargs sha256sum | LC_ALL=C sort -k2)
        [ "$digests" = "$(sed 's/  / /' <<<"$deb_digests")" ] || fail "files differ from the .deb's: $(diff <(echo "$digests") <(sed 's/  / /' <<<"$deb_digests") | grep '^[<>]' | tr '\n' ' ')"
      fi
      if command -v rpmlint >/dev/null; then
        rpmlint -c "$source_dir/packaging/rpmlint.toml" "$rpm_file" >"$root/rpmlint.txt" 2>&1
        grep -q ' 0 errors, 0 warnings' "$root/rpmlint.txt" || fail "rpmlint: $(cat "$root/rpmlint.txt")"
      else
        missing_tool rpmlint "the .rpm"
      fi
    else
      fail "no .rpm made: $(cat "$root/cpack-rpm.log")"
    fi
  else
    fail "cpack -G RPM: $(cat "$root/cpack-rpm.log")"
  fi
else
  missing_tool rpmbuild "the RPM package"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "install: all cases passed"
