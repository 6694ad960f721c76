#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are there:
# installs the missing ones when run as root, otherwise says what to install.
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config libgtest-dev libgmock-dev libncurses-dev tmux ncurses-term
          dpkg-dev man-db groff-base mandoc  # these four: the install test builds the .deb and lints the manual page
          lintian rpm rpmlint systemd  # the install test lints both packages and verifies the systemd examples; the path unit test runs them
          libsqlite3-dev sqlite3 libfaketime  # the history: its database, the shell the manual shows, a month of runs on a faked clock
          chromium tidy jq  # the web page: rendered by the end-to-end test, checked by an HTML validator; its JSON copy read back
          prometheus prometheus-node-exporter curl strace  # the metrics file: promtool checks it, a node exporter serves it, fetched over HTTP; runs held at its write and killed
          clang-format clang libclang-rt-14-dev llvm-14)  # the format check; the fuzz build: clang, its libFuzzer and sanitizer run-times, a symbolizer

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  # apt-get -q: a line per download and per package set up, no progress bars.
  echo "==> installing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -q update
  apt-get -q install -y --no-install-recommends "${missing[@]}"
  echo "==> packages installed"
else
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "Install them with:  sudo apt-get install ${missing[*]}" >&2
  echo "(or run this command again as root, and it installs them itself)" >&2
  exit 1
fi
