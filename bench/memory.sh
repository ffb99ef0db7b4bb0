#!/usr/bin/env bash
# Peak memory (maximum resident set, MB) at every drawing size: the converter's png, basic and
# drawing commands as whole processes (and drawing on a program of one 1 GB line, through a pipe), and the program itself in a real X window (Xvfb) after it has
# opened the drawing, beside its peak before the OPEN. Prints one table row per size.
# Usage: bench/memory.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
sizes=(1000 10000 100000 1000000)
work="$(mktemp -d)"
display=":$((RANDOM % 50 + 200))"
app="" xvfb=""
# The program takes a SIGTERM as a request to close, which can ask first: it is killed.
trap '[[ -n "$app" ]] && kill -KILL "$app" 2>/dev/null; [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT

peak_of() {  # the maximum resident set of a whole command, in MB
  /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
  awk 'END { printf "%.1f", $1 / 1024 }' "$work/rss"  # the last line: time may note a failure first
}
hwm_of() {  # the peak resident set of a running process so far, in MB
  awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"
}

/usr/bin/Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
# Whole multiples (1x here), so that the clicks below land by simple arithmetic.
export DISPLAY="$display" SDL_VIDEODRIVER=x11 PLOTTERBENCH_SCALING=whole
for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done

# The program opens DRAWING in a directory of its own; echoes its peaks before and after the
# OPEN and the processor time the OPEN took.
program_peaks() {
  local dir="$work/run-$1" win="" before start ticks last
  mkdir -p "$dir"
  cp "$work/$2" "$dir/"
  (cd "$dir" && exec "$build/plotterbench") >/dev/null 2>&1 &
  app=$!
  for _ in $(seq 300); do
    win=$(xdotool search --pid "$app" --name '^Plotterbench$' 2>/dev/null | head -1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || { echo "no window" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$win")"
  local scale=$(( WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480 ))
  (( scale < 1 )) && scale=1
  at() { xdotool mousemove --window "$win" $(( (WIDTH - 640 * scale) / 2 + $1 * scale )) \
                                           $(( (HEIGHT - 480 * scale) / 2 + $2 * scale )); }
  sleep 0.5
  xdotool key --window "$win" Return; sleep 0.5     # past the title screen
  before=$(hwm_of "$app")
  start=$(awk '{ print $14 + $15 }' "/proc/$app/stat")
  at 550 30; xdotool click 1; sleep 0.5             # group 1: OPEN, GRAY
  at 100 220; xdotool click 1; sleep 0.5            # OPEN asks for a file name
  xdotool type --delay 40 "$2"; sleep 0.2
  xdotool key --window "$win" Return
  # The replay is done when the program stops using the processor.
  last=-1
  for _ in $(seq 600); do
    sleep 0.5
    ticks=$(awk '{ print $14 + $15 }' "/proc/$app/stat")
    (( ticks - last <= 1 )) && break
    last=$ticks
  done
  # The processor time of the OPEN shows that the replay ran.
  echo "$before $(hwm_of "$app") $(awk -v t=$((last - start)) -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.2f", t / hz }')"
  kill -KILL "$app"; wait "$app" 2>/dev/null || true
  app=""
}

printf '%-10s %8s %8s %10s %10s %12s %14s %10s\n' records "file MB" "png MB" "basic MB" \
  "drawing MB" "program MB" "(before OPEN)" "OPEN cpu s"
for n in "${sizes[@]}"; do
  name="M$n.DRW"
  "$build/plotterbench_gen" "$n" "$work/$name"
  size=$(stat -c %s "$work/$name" | awk '{ printf "%.2f", $1 / 1048576 }')
  png=$(peak_of "$build/plotterbench-convert" png "$work/$name" "$work/out.png")
  basic=$(peak_of "$build/plotterbench-convert" basic "$work/$name" "$work/OUT.BAS")
  drawing=$(peak_of "$build/plotterbench-convert" drawing "$work/OUT.BAS" "$work/BACK")
  program_peaks "$n" "$name" >"$work/peaks"  # in this shell, so that the trap knows the program
  read -r before after cpu <"$work/peaks"
  printf '%-10s %8s %8s %10s %10s %12s %14s %10s\n' "$n" "$size" "$png" "$basic" "$drawing" \
    "$after" "$before" "$cpu"
done

# A line the reader refuses, far longer than memory should hold, fed through a pipe.
mkfifo "$work/LONG.BAS"
{ printf 'PSET (1,2),3\nREM '; head -c 1073741824 /dev/zero | tr '\0' x; printf '\n'; } \
  >"$work/LONG.BAS" &
writer=$!
long=$(peak_of "$build/plotterbench-convert" drawing "$work/LONG.BAS" "$work/LONG" 2>/dev/null || true)
wait "$writer"
echo "drawing of a program with a 1 GB line: $long MB"
