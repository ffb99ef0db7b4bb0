#!/usr/bin/env bash
# Times the converter's png command on the generated 100,000-record mixed drawing as a whole
# process (start, reading, replay, PNG, exit): the best and the median of several runs, with
# the peak memory. Usage: bench/convert_png.sh [build-dir] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-7}"
records=100000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$build/plotterbench_gen" "$records" "$work/DRAWING"
for _ in $(seq "$runs"); do
  /usr/bin/time -f '%e %M' -a -o "$work/times" \
    "$build/plotterbench-convert" png "$work/DRAWING" "$work/out.png"
done
sort -n "$work/times" | awk -v n="$runs" -v r="$records" '
  { t[NR] = $1; if ($2 > m) m = $2 }
  END { printf "png of %d mixed records: best %.2f s, median %.2f s over %d runs, peak %.1f MB\n",
               r, t[1], t[int((n + 1) / 2)], n, m / 1024 }'
