#!/usr/bin/env bash
# Builds the Debian package of Plotterbench the Debian way: dpkg-buildpackage with the
# debhelper rules of debian/, in a copy of the source tree (the checkout stays clean, and the
# package lands where asked instead of beside the checkout). Then lintian checks it: any
# error or warning that debian/*lintian-overrides does not answer fails the build.
# Usage: scripts/debian-package.sh [OUTPUT_DIR]   (default: build-deb/ of the checkout)
# OUTPUT_DIR gets the .deb, the .changes and buildinfo, and install_manifest.txt (what the
# CMake install rules installed into the package).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(mkdir -p "${1:-$here/build-deb}" && cd "${1:-$here/build-deb}" && pwd)"
source "$here/scripts/packages.sh"
"$here/scripts/deps.sh" "${PB_BUILD_PACKAGES[@]}" "${PB_DEBIAN_PACKAGES[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
src="$work/plotterbench"
mkdir "$src"
# The files git knows of or would add: no build folders, nothing ignored.
(cd "$here" && git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$src"

(cd "$src" && DEB_BUILD_OPTIONS="parallel=${PB_JOBS:-$(nproc)}" dpkg-buildpackage -b -uc -us)
lintian --fail-on error,warning --display-info "$work"/plotterbench_*.changes

rm -f "$out"/plotterbench_*.deb "$out"/plotterbench_*.changes "$out"/plotterbench_*.buildinfo
cp "$work"/plotterbench_*.deb "$work"/plotterbench_*.changes "$work"/plotterbench_*.buildinfo "$out/"
cp "$src"/obj-*/install_manifest.txt "$out/install_manifest.txt"
echo "Built $(cd "$out" && ls plotterbench_*.deb) in $out"
