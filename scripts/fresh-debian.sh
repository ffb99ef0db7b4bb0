#!/usr/bin/env bash
# scripts/fresh-debian.sh [COMMAND...]
#
# Runs COMMAND (./test when none is given) in a clean clone of the checkout's committed HEAD,
# inside a new minimal Debian 12 (amd64) root that holds apt, git and certificates and nothing
# else: the machine a new user starts from. A package that the README's commands forget to
# install, a tool that only the developer's machine happens to have, or a file that was never
# committed fails here as it would for that user. CI runs it (.ci/run); run it before you stop.
#
# Needs root (or sudo) for mmdebstrap, chroot and the mounts. The root is made from Debian's
# packages with this machine's apt sources, once, and kept as a tar file in
# $PB_FRESH_CACHE (/var/tmp/plotterbench-fresh); every run unpacks a new copy and removes it
# afterwards (PB_FRESH_KEEP=1 keeps it). The machine's /tmp is shared with the root, so that X
# displays in use on either side are seen as taken.
#
# Exit status: the command's.
set -euo pipefail
if [[ $(id -u) -ne 0 ]]; then
  exec sudo --preserve-env=PB_FRESH_CACHE,PB_FRESH_KEEP "$0" "$@"
fi
checkout=$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)
[[ $# -gt 0 ]] || set -- ./test
cache=${PB_FRESH_CACHE:-/var/tmp/plotterbench-fresh}
started=$SECONDS
say() { printf 'fresh-debian [%4ds]: %s\n' "$((SECONDS - started))" "$*" >&2; }

mkdir -p "$cache"
if ! command -v mmdebstrap >/dev/null; then
  say "installing mmdebstrap"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null
fi
base="$cache/bookworm-apt.tar"
if [[ ! -f "$base" ]]; then
  say "making a minimal Debian 12 root (once)"
  sources=()
  [[ -f /etc/apt/sources.list.d/debian.sources ]] && sources=(/etc/apt/sources.list.d/debian.sources)
  [[ ${#sources[@]} -eq 0 && -f /etc/apt/sources.list ]] && sources=(/etc/apt/sources.list)
  mmdebstrap --quiet --variant=apt --architectures=amd64 --include=ca-certificates,git \
    --format=tar bookworm "$base.part" "${sources[@]}"
  mv "$base.part" "$base"
fi

root=$(mktemp -d "$cache/root.XXXXXX")
cleanup() {
  for mount in tmp run dev sys proc; do umount --recursive --lazy "$root/$mount" 2>/dev/null || true; done
  if [[ ${PB_FRESH_KEEP:-} == 1 ]]; then say "kept the root in $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT
tar -xf "$base" -C "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/run"
mount --bind /tmp "$root/tmp" && mount --make-private "$root/tmp"
git clone --quiet --no-local "$checkout" "$root/opt/plotterbench"
say "$(git -C "$checkout" log -1 --format='%h %s' | cut -c1-72)"
say "running '$*' in the new root"

set +e
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /opt/plotterbench && exec "$@"' fresh-debian "$@"
status=$?
set -e
say "'$*' exited $status"
exit "$status"
