#!/usr/bin/env bash
# Builds mervo, makes a demo Tornado directory in ./demo and runs `mervo DO`
# on it, then shows what it wrote.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build
echo "==> making the demo directory demo/ (build/tools/make_demo)"
rm -rf demo
build/tools/make_demo demo
echo "==> running mervo DO in demo/"
(cd demo && ../build/src/mervo DO)
show() {  # a list file, code page 437 shown as UTF-8, CR LF as plain line ends
  echo "==== demo/tornado/mervo/$1 ===="
  iconv -f CP437 -t UTF-8 "demo/tornado/mervo/$1" | tr -d '\r' | sed -n "${2:-1,\$}p"
}
show stat.lst
show topcall.lst
show topdlf.lst
show users.lst 1,23
echo "(all nine files are in demo/tornado/mervo)"
