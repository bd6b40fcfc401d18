#!/usr/bin/env bash
# CI, as root: the Debian package made from a build, checked by lintian,
# installed with dpkg, used as a person would (the installed end-to-end
# test of a test build, pointed at /usr), and removed and purged with
# nothing of it left.
#
# debian_package.sh PACKAGE_BUILD TEST_BUILD
set -euo pipefail
packageBuild=$1
testBuild=$2

(cd "$packageBuild" && cpack -G DEB)
deb=$(ls "$packageBuild"/morrowg1_*.deb)
dpkg-deb --info "$deb"
# Root is fine for reading a package; lintian only says it would rather not.
lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'root privileges' >&2)

# What the package holds: its files, and the folders that are its own.
ownPaths=$(dpkg-deb --contents "$deb" | awk '{print substr($6, 2)}' |
  grep -E '(^|/)[^/]*[^/]$|morrowg1' | sed 's:/$::')

# A failure on the way leaves the machine without the package, as it was.
trap 'dpkg --purge morrowg1 >/dev/null 2>&1 || true' EXIT
dpkg -i "$deb"
desktop-file-validate /usr/share/applications/io.github.morrowg1.morrowg1.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.morrowg1.morrowg1.metainfo.xml
for page in 'morrowg1 6' 'morrowg1-picture 1'; do
  set -- $page
  test "$(man -w "$2" "$1")" = "/usr/share/man/man$2/$1.$2.gz"
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 "$2" "$1" 2>&1 >/dev/null)
  test -z "$warnings" || { echo "man $2 $1: $warnings"; exit 1; }
done
MORROWG1_INSTALLED_PREFIX=/usr "$testBuild"/tests/installed_e2e_test

leftOver() {
  local path found=0
  for path in $ownPaths; do
    if [[ -e $path || -L $path ]]; then
      echo "left after $1: $path"
      found=1
    fi
  done
  return "$found"
}
dpkg -r morrowg1
leftOver 'dpkg -r'
dpkg --purge morrowg1
leftOver 'dpkg --purge'
if dpkg -s morrowg1 >/dev/null 2>&1; then
  echo 'dpkg still knows morrowg1 after --purge'
  exit 1
fi
