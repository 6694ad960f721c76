#!/usr/bin/env bash
# The README's first-time steps, taken from the README itself (between its
# "first-time copy" markers) so that the two cannot drift: run in a tree in
# lower case, one from DOS in upper case, and trees that already hold some
# of the files, in any case. The steps copy only the samples that are
# missing, found without regard to case, name the new files in the tree's
# case, leave every file already there as it was, and never make a second
# spelling of a name; `mervo DO` then runs in the tree. Run as root, the
# steps and the run are taken as nobody, the BBS's user here.
set -u
mervo=$(realpath "$1")
build=$(realpath "$2")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=lib.sh
. "$(dirname "$0")/lib.sh"

prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || {
  cat "$E2E_TMP/install.log"
  exit 1
}
"$build/tools/make_demo" --generate 20 "$E2E_TMP/users.tor" >/dev/null

# Run as root, the steps are taken as the BBS's user (nobody here) and as
# root, who gives the files to that user.
if [ "$(id -u)" = 0 ]; then
  user=nobody
  takers="nobody root"
  chmod 755 "$E2E_TMP"
else
  user=$(id -un)
  takers=$user
fi
as() { # USER COMMAND...
  local who=$1
  shift
  if [ "$who" = nobody ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; else "$@"; fi
}

# The snippet as the README shows it, with the paths and the user of this
# test put in; each must be there to be replaced.
snippet=$(awk '/<!-- first-time copy: end -->/ { inside = 0 }
  inside && !/^ *```/ { sub(/^   /, ""); print }
  /<!-- first-time copy: begin -->/ { inside = 1 }' "$source_dir/README.md")
for word in /srv/tornado /usr/share/mervo "chown bbs:"; do
  check "the README's steps name $word" grep -qF -- "$word" <<<"$snippet"
done
steps_for() { # TREE: the snippet for that tree
  sed -e "s|/srv/tornado|$1|g" -e "s|/usr/share/mervo|$prefix/share/mervo|g" -e "s|chown bbs:|chown $user:|g" <<<"$snippet"
}

# A tree holds a path given as: NAME/ a directory, users.tor (any case) a
# user file, *.lst an old list, and a settings file of its own otherwise
# (the sample with a value of its own: line 1 names the tree in setup.dat,
# line 3 is 7 in a script's settings file).
make_tree() { # TREE PATH...
  local tree=$1 path sample
  shift
  mkdir -p "$tree"
  for path; do
    case $path in
      */) mkdir -p "$tree/$path" ;;
      [uU][sS][eE][rR][sS].[tT][oO][rR]) cp "$E2E_TMP/users.tor" "$tree/$path" ;;
      *.[lL][sS][tT]) printf 'an old list\r\n' >"$tree/$path" ;;
      *)
        sample=$prefix/share/mervo/$(basename "$path" | tr A-Z a-z)
        case $path in
          [sS][eE][tT][uU][pP].[dD][aA][tT]) sed "1s|.*|$tree\r|" "$sample" >"$tree/$path" ;;
          *) sed '3s/.*/7\r/' "$sample" >"$tree/$path" ;;
        esac
        ;;
    esac
  done
  [ "$user" = nobody ] && chown -R nobody:nogroup "$tree"
}
# Every file and directory with its inode and, for a file, its bytes.
snapshot() { (cd "$1" && find . -mindepth 1 -printf '%i %p\n' -type f -exec sha256sum {} + | sort); }
two_spellings() { ls "$1" | tr a-z A-Z | sort | uniq -d; }
# NAME as the tree TREE spells it.
spelled_in() { find "$1" -mindepth 1 -maxdepth 1 -iname "$2" -printf '%f\n'; }

lower_dats="setup.dat topcall.dat topcps.dat topdlf.dat topdlkb.dat toppost.dat topulf.dat topulkb.dat"
upper_dats=$(tr a-z A-Z <<<"$lower_dats")
lower_lists="stat.lst topcall.lst topcps.lst topdlf.lst topdlkb.lst toppost.lst topulf.lst topulkb.lst users.lst"
upper_lists=$(tr a-z A-Z <<<"$lower_lists")

# name | what the tree holds first | the tree after the steps | its lists after mervo DO
cases=(
  "a lower-case tree, nothing copied yet|users.tor|mervo $lower_dats users.tor|$lower_lists"
  "an upper-case tree, nothing copied yet|USERS.TOR|MERVO $upper_dats USERS.TOR|$upper_lists"
  "an upper-case tree with its own SETUP.DAT, TOPCPS.DAT and MERVO|USERS.TOR SETUP.DAT TOPCPS.DAT MERVO/ MERVO/TOPCALL.LST|MERVO $upper_dats USERS.TOR|$upper_lists"
  "a lower-case tree with its own Topcall.dat and Mervo|users.tor Topcall.dat Mervo/ Mervo/users.lst|Mervo Topcall.dat setup.dat topcps.dat topdlf.dat topdlkb.dat toppost.dat topulf.dat topulkb.dat users.tor|$lower_lists"
)
n=0
for taker in $takers; do
  for entry in "${cases[@]}"; do
    IFS='|' read -r name before after lists <<<"$entry"
    name="$name, as $taker"
    n=$((n + 1))
    tree=$E2E_TMP/tree$n
    echo "-- $name"
    # shellcheck disable=SC2086 # the paths are words
    make_tree "$tree" $before
    snapshot "$tree" >"$E2E_TMP/before.$n"

    (cd / && as "$taker" bash) <<<"$(steps_for "$tree")" >"$E2E_TMP/steps.out" 2>&1
    check "$name: the steps succeed" test $? -eq 0
    check_eq "$name: the steps say nothing" "$(cat "$E2E_TMP/steps.out")" ""
    # shellcheck disable=SC2086 # the names are words
    check_eq "$name: the tree after the steps" "$(ls "$tree" | tr '\n' ' ')" "$(echo $after) "
    check_eq "$name: no name in two spellings" "$(two_spellings "$tree")" ""
    check_eq "$name: what was there stays as it was" \
      "$(comm -23 "$E2E_TMP/before.$n" <(snapshot "$tree"))" ""
    check_eq "$name: everything belongs to $user" "$(find "$tree" ! -user "$user")" ""

    setup=$(spelled_in "$tree" setup.dat)
    [ -n "$setup" ] && sed -i "1s|.*|$tree\r|" "$tree/$setup"
    (cd "$tree" && as "$taker" "$mervo" DO) </dev/null >"$E2E_TMP/run.out" 2>&1
    check "$name: mervo DO runs" test $? -eq 0
    check_eq "$name: mervo DO says nothing" "$(cat "$E2E_TMP/run.out")" ""
    lists_in=$tree/$(spelled_in "$tree" mervo)
    # shellcheck disable=SC2086 # the names are words
    check_eq "$name: the lists" "$(ls "$lists_in" | tr '\n' ' ')" "$(echo $lists) "
    check_eq "$name: no list in two spellings" "$(two_spellings "$lists_in")" ""
  done
done
e2e_finish
