#!/usr/bin/env bash
# Measures what the program costs while the user does nothing: the CPU time of the real
# executable in a real X window (Xvfb) over 5 s at the title screen, in the main loop, in the
# file-name entry and at the exit screen. Prints one line per state, in % of one core.
# Usage: bench/idle_cpu.sh [path/to/plotterbench]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
program="$(realpath "${1:-$here/build/plotterbench}")"
seconds=5
work="$(mktemp -d)"
trap 'kill "${app:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
source "$here/bench/x_window.sh"
start_display 150

(cd "$work" && exec "$program") >/dev/null 2>&1 &
app=$!
wait_for_window
[[ -n "$win" ]] || { echo "no window"; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz=$(getconf CLK_TCK)
measure() {
  sleep 1  # let the state settle
  local before after
  before=$(ticks)
  sleep "$seconds"
  after=$(ticks)
  awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v name="$1" \
    'BEGIN { printf "%-18s %5.2f %% of one core\n", name, 100 * t / hz / s }'
}
read_geometry

measure "title screen"
xdotool key --window "$win" Return
measure "main loop"
at 550 30; xdotool click 1; sleep 0.5   # group 1: OPEN, GRAY
at 100 220; xdotool click 1; sleep 0.5  # OPEN asks for a file name
measure "file-name entry"
xdotool key --window "$win" Escape; sleep 0.3
at 360 220; xdotool click 1; sleep 0.3  # CLOSE
at 600 30; xdotool click 1; sleep 0.5   # group 3: NEW, EXIT
at 230 220; xdotool click 1; sleep 0.5  # EXIT: the exit screen
measure "exit screen"
xdotool key Return 2>/dev/null || true
wait "$app" 2>/dev/null || true
