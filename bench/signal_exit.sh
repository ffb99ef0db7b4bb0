#!/usr/bin/env bash
# Measures how promptly a termination signal ends the program: the real executable in a real X
# window (Xvfb) draws two lines (the second still pending), waits idle, gets SIGTERM; the time
# from the signal to the end of the process, with the pending record in the working file.
# Goal: under 50 ms. Prints each run, then the median and the largest.
# Usage: bench/signal_exit.sh [path/to/plotterbench] [runs]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$here/build/plotterbench}")"
runs="${2:-10}"
work="$(mktemp -d)"
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$here/bench/x_window.sh"
start_display 200

times=()
for run in $(seq "$runs"); do
  folder="$work/$run"
  mkdir "$folder"
  (cd "$folder" && exec "$program") >/dev/null 2>&1 &
  app=$!
  wait_for_window
  [[ -n "$win" ]] || { echo "run $run: no window"; exit 1; }
  sleep 0.5
  xdotool key --window "$win" Return
  sleep 0.3
  read_geometry
  for point in "100 100" "200 200" "120 300" "300 300"; do
    at $point click 1
    sleep 0.1
  done
  sleep 0.7  # idle: the program sleeps in its wait
  start=$(date +%s%N)
  kill -TERM "$app"
  status=0
  wait "$app" || status=$?
  end=$(date +%s%N)
  records=$(grep -c . "$folder/BWCO_SYS.BW1" || true)
  ms=$(awk -v d=$((end - start)) 'BEGIN { printf "%.1f", d / 1e6 }')
  times+=("$ms")
  echo "run $run: ended ${ms} ms after SIGTERM (status $status), ${records} records in the working file"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
  printf "median %.1f ms, largest %.1f ms over %d runs\n", t[int((NR + 1) / 2)], t[NR], NR }'
