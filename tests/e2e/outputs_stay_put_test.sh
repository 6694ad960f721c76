#!/usr/bin/env bash
# DO writes only its own files, and only where their names lead by the
# hand of someone it may trust:
#  - a web page that is, or leads to, a file DO reads or writes (in any
#    case, through "..", a symbolic or a hard link) is refused before
#    anything is written;
#  - in a Tornado tree shared through a group, the links that another
#    member plants in mervo/ are not followed, a dangling link never is,
#    and the links that the BBS user or root made are (as root: three real
#    users, the BBS user, another member of the group and root).
mervo=$1
build=$2
source "$(dirname "$0")/lib.sh"

# Every file under the directories given, with its bytes and its kind.
snapshot() { find "$@" -printf '%p %y %l\n' -type f -exec sha1sum {} + | sort; }
# The error trap's first line on stderr when DO refuses a file (error 75).
refused="1  Warning!!! Error # 75 in line # 222 . Please Connect To Author at 2:463/59.37!"

root=$E2E_TMP
"$build/tools/make_demo" "$root/demo" >/dev/null || { echo "make_demo failed" >&2; exit 1; }
demo=$root/demo
tornado=$demo/tornado
mkdir -p "$root/www"
(cd "$demo" && "$mervo" DO </dev/null >/dev/null 2>&1) || { echo "the first DO failed" >&2; exit 1; }
ln "$tornado/users.tor" "$root/www/hard.html"
ln -s "$tornado/users.tor" "$root/www/soft.html"
ln -s "$tornado/mervo/toppost.lst" "$root/www/list.html"

# --- The page over one of DO's own files.
for page in USERS.TOR users.tor ../setup.dat ../MERVO.INI ../topcall.dat mervo/users.lst \
  ./mervo/../mervo/STAT.LST "$root/www/hard.html" "$root/www/soft.html" "$root/www/list.html" \
  "$root/www/../demo/tornado/users.tor"; do
  printf '[web]\r\npage = %s\r\n' "$page" >"$demo/mervo.ini"
  before=$(snapshot "$demo" "$root/www")
  (cd "$demo" && "$mervo" DO </dev/null >"$root/out" 2>"$root/err")
  status=$?
  check_eq "page = $page: refused" "$status $(head -1 "$root/err")" "$refused"
  check "page = $page: the words say why" grep -q "that mervo itself reads or writes" "$root/err"
  check_eq "page = $page: nothing written" "$(snapshot "$demo" "$root/www")" "$before"
done
printf '[web]\r\npage = %s\r\n' "$root/www/users.tor" >"$demo/mervo.ini"
(cd "$demo" && "$mervo" DO </dev/null >"$root/out" 2>&1)
check_eq "a page of its own named users.tor: written" "$?" 0
check "a page of its own named users.tor: a page" grep -q '<html' "$root/www/users.tor"
rm "$demo/mervo.ini"

# --- Links in a tree shared through a group.
if [ "$(id -u)" != 0 ]; then
  echo "not root: the links of three users are not tried"
  e2e_finish
fi
bbs_user=nobody other_user=daemon group=54321
as() {
  local user=$1
  shift
  setpriv --reuid="$user" --regid=$group --clear-groups "$@"
}
chmod 755 "$root"
chown -R "$bbs_user:$group" "$demo"
find "$demo" -type d -exec chmod 2775 {} +
find "$demo" -type f -exec chmod 664 {} +
home=$root/bbshome
mkdir -m 700 "$home"
echo "the BBS user's notes" >"$home/notes.txt"
chown -R "$bbs_user" "$home"
list_do() { (cd "$demo" && as $bbs_user "$mervo" DO </dev/null >"$root/out" 2>"$root/err"); }
# DO as the BBS user, refused, and nothing written in the tree or the home.
refused_unchanged() {
  local before status
  before=$(snapshot "$demo" "$home")
  list_do
  status=$?
  check_eq "$1: refused" "$status $(head -1 "$root/err")" "$refused"
  check_eq "$1: nothing written" "$(snapshot "$demo" "$home")" "$before"
}

# The other member cannot read the BBS user's home, but can plant links.
check "$other_user cannot read the home" as $other_user sh -c "! cat '$home/notes.txt' 2>/dev/null"
as $other_user rm -f "$tornado/mervo/users.lst" "$tornado/mervo/stat.lst"
as $other_user ln -s "$home/notes.txt" "$tornado/mervo/users.lst"
as $other_user ln -s "$home/created.txt" "$tornado/mervo/stat.lst"
refused_unchanged "another member's link"
check "another member's link: the words name the link and its owner" grep -qF \
  "$tornado/mervo/users.lst is a symbolic link owned by user $other_user, who is neither user $bbs_user" "$root/err"
check "another member's link: the notes as they were" grep -qx "the BBS user's notes" "$home/notes.txt"

# Left with the dangling one, whose file the BBS user would otherwise create.
rm "$tornado/mervo/users.lst"
refused_unchanged "another member's dangling link"
check "another member's dangling link: created.txt not there" test ! -e "$home/created.txt"
as $bbs_user ln -sf "$home/created.txt" "$tornado/mervo/stat.lst"
list_do
check_eq "the BBS user's own dangling link: refused too" "$?" 1
check "the BBS user's own dangling link: the words say where it leads" grep -qF \
  "symbolic link to $home/created.txt, which does not exist" "$root/err"
check "the BBS user's own dangling link: created.txt not there" test ! -e "$home/created.txt"

# The documented case: the BBS user (or root) links a list elsewhere himself.
as $bbs_user touch "$home/stat.lst"
as $bbs_user ln -sf "$home/stat.lst" "$tornado/mervo/stat.lst"
mkdir -p "$root/pub"
touch "$root/pub/topcall.lst"
chown $bbs_user "$root/pub" "$root/pub/topcall.lst"
rm -f "$tornado/mervo/topcall.lst"
ln -s "$root/pub/topcall.lst" "$tornado/mervo/topcall.lst"
list_do
check_eq "links of the BBS user and of root: DO succeeded" "$? $(cat "$root/err")" "0 "
check_eq "the BBS user's link: followed" "$(wc -l <"$home/stat.lst")" 15
check "root's link: followed" test -s "$root/pub/topcall.lst"
check_eq "the links stay" "$(readlink "$tornado/mervo/stat.lst") $(readlink "$tornado/mervo/topcall.lst")" \
  "$home/stat.lst $root/pub/topcall.lst"

# The other member swaps mervo/ itself for a link into the BBS user's home.
as $bbs_user mkdir "$home/lists"
as $other_user mv "$tornado/mervo" "$tornado/mervo.moved"
as $other_user ln -s "$home/lists" "$tornado/mervo"
refused_unchanged "another member's link for mervo/"
check "another member's link for mervo/: the words name it and its owner" grep -qF \
  "$tornado/mervo is a symbolic link owned by user $other_user" "$root/err"
check_eq "another member's link for mervo/: the home's folder empty" "$(ls -A "$home/lists")" ""
# The BBS user's own link for mervo/ is followed.
rm "$tornado/mervo"
as $bbs_user ln -s "$home/lists" "$tornado/mervo"
list_do
check_eq "the BBS user's link for mervo/: DO succeeded" "$? $(cat "$root/err")" "0 "
check "the BBS user's link for mervo/: the lists there" test -s "$home/lists/users.lst"
e2e_finish
