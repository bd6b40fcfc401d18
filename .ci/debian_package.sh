#!/usr/bin/env bash
# CI, as root: the Debian packages made from a build (morrowg1, and
# morrowg1-serve where the build has the server), checked by lintian,
# installed with dpkg, used as a person would (the installed end-to-end
# test of a test build, pointed at /usr), and removed and purged with
# nothing of them left.
#
# debian_package.sh PACKAGE_BUILD TEST_BUILD
set -euo pipefail
packageBuild=$1
testBuild=$2

(cd "$packageBuild" && cpack -G DEB)
debs=("$packageBuild"/morrowg1*_*.deb)
packages=()
ownPaths=''
for deb in "${debs[@]}"; do
  dpkg-deb --info "$deb"
  packages+=("$(dpkg-deb --field "$deb" Package)")
  # What the package holds: its files, and the folders that are its own.
  ownPaths+=" $(dpkg-deb --contents "$deb" | awk '{print substr($6, 2)}' |
    grep -E '(^|/)[^/]*[^/]$|morrowg1' | sed 's:/$::')"
done
# Root is fine for reading a package; lintian only says it would rather not.
lintian --fail-on error,warning --display-info "${debs[@]}" 2> >(grep -v 'root privileges' >&2)

# A failure on the way leaves the machine without the packages, as it was.
trap 'dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true' EXIT
dpkg -i "${debs[@]}"
desktop-file-validate /usr/share/applications/io.github.morrowg1.morrowg1.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.morrowg1.morrowg1.metainfo.xml
for page in 'morrowg1 6' 'morrowg1-picture 1'; do
  set -- $page
  test "$(man -w "$2" "$1")" = "/usr/share/man/man$2/$1.$2.gz"
  warnings=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 "$2" "$1" 2>&1 >/dev/null)
  test -z "$warnings" || { echo "man $2 $1: $warnings"; exit 1; }
done
MORROWG1_INSTALLED_PREFIX=/usr "$testBuild"/tests/installed_e2e_test

serverState=/var/lib/private/morrowg1-serve
if [[ " ${packages[*]} " == *' morrowg1-serve '* ]]; then
  # Installed, the server is not enabled; its options are a conffile; its
  # libraries are all there.
  test -f /usr/lib/systemd/system/morrowg1-serve.service
  test ! -e /etc/systemd/system/multi-user.target.wants/morrowg1-serve.service
  dpkg-query --showformat='${Conffiles}' --show morrowg1-serve | grep -q ' /etc/default/morrowg1-serve '
  /usr/bin/morrowg1-serve --help >/dev/null
  test "$(man -w 1 morrowg1-serve)" = /usr/share/man/man1/morrowg1-serve.1.gz
  # The state a first start leaves, for the purge to take away; systemd's
  # folder of private state stays, as systemd made it, or goes when this
  # made it.
  [[ -d ${serverState%/*} ]] || trap 'dpkg --purge "${packages[@]}" >/dev/null 2>&1 || true; rmdir '"${serverState%/*}"' 2>/dev/null || true' EXIT
  install -d -m 0700 "${serverState%/*}" "$serverState"
  touch "$serverState/ssh_host_ed25519_key"
fi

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
dpkg -r "${packages[@]}"
# A removal keeps a package's configuration and state, a purge takes them.
ownPaths=$(printf '%s\n' $ownPaths | grep -v -x -e /etc/default/morrowg1-serve -e "$serverState")
leftOver 'dpkg -r'
ownPaths+=" /etc/default/morrowg1-serve $serverState"
dpkg --purge "${packages[@]}"
leftOver 'dpkg --purge'
for package in "${packages[@]}"; do
  if dpkg -s "$package" >/dev/null 2>&1; then
    echo "dpkg still knows $package after --purge"
    exit 1
  fi
done
