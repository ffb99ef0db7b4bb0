#!/usr/bin/env bash
# The Debian package that scripts/debian-package.sh built into DIR: its contents are exactly
# what the CMake install rules installed (man pages compressed, Debian's copyright and
# changelog added), and one real install and removal on this machine: apt-get installs it,
# the installed commands answer, and apt-get remove leaves none of its files behind.
# Usage: tests/debian/package_test.sh DIR   (as root, or with sudo)
set -euo pipefail
dir="$(cd "$1" && pwd)"
deb="$(ls "$dir"/plotterbench_*_*.deb)"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
fail() {
  echo "package test: $*" >&2
  exit 1
}

# --- contents against the install rules ---------------------------------------------------
expected="$(mktemp)" actual="$(mktemp)"
trap 'rm -f "$expected" "$actual"' EXIT
{
  # CMake ends its list without a line end.
  sed -e 's|^\(/usr/share/man/.*\)$|\1.gz|' "$dir/install_manifest.txt"
  echo
  printf '%s\n' /usr/share/doc/plotterbench/copyright /usr/share/doc/plotterbench/changelog.gz
} | grep -v '^$' | sort >"$expected"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort >"$actual"
diff -u --label "install rules" --label "package" "$expected" "$actual" ||
  fail "the package's files differ from what the install rules install"

# --- one real install and removal ---------------------------------------------------------
if dpkg-query -W -f='${Status}' plotterbench 2>/dev/null | grep -q 'install ok installed'; then
  echo "package test: plotterbench is installed on this machine already: install not tried"
  exit 0
fi
apt_get() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 -y -qq "$@" >/dev/null
}
apt_get install --no-install-recommends "$deb"
version="$(/usr/bin/plotterbench --version)" || fail "the installed plotterbench does not start"
[[ "$version" == "plotterbench $(dpkg-deb -f "$deb" Version)" ]] ||
  fail "plotterbench --version says '$version'"
/usr/bin/plotterbench-convert --version >/dev/null || fail "the installed converter does not start"
[[ -x /usr/libexec/plotterbench/plotterbench-help ]] || fail "no help program"
appstreamcli validate --no-net /usr/share/metainfo/org.plotterbench.plotterbench.metainfo.xml \
  >/dev/null || fail "the installed AppStream metadata is not valid"
while read -r file; do
  [[ -e "$file" ]] || fail "$file is not installed"
done <"$actual"

apt_get remove plotterbench
left=()
while read -r file; do
  if [[ -e "$file" || -L "$file" ]]; then left+=("$file"); fi
done <"$actual"
[[ ${#left[@]} -eq 0 ]] || fail "apt-get remove left ${left[*]}"
[[ ! -e /usr/libexec/plotterbench && ! -e /usr/share/doc/plotterbench ]] ||
  fail "apt-get remove left the package's own folders"
echo "package test: $(basename "$deb") installs, answers and is removed cleanly"
