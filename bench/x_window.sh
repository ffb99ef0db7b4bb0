# Sourced by the benchmarks that run the real executable in a real X window (Xvfb): the
# display, the program's window, and where a pixel of the 640x480 picture lies in it.

# Starts Xvfb on a free-looking display above $1 and points the program at it; whole multiples
# (1x here), so that the clicks land by simple arithmetic. Sets xvfb to its process.
start_display() {
  display=":$((RANDOM % 50 + $1))"
  /usr/bin/Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY="$display" SDL_VIDEODRIVER=x11 PLOTTERBENCH_SCALING=whole
  for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done
}

# Waits up to 30 s for the program's window; sets win, or leaves it empty.
wait_for_window() {
  win=""
  for _ in $(seq 300); do
    win=$(xdotool search --name '^Plotterbench$' 2>/dev/null | head -1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
}

# Reads the window's size and the picture's whole-number scale in it (centred).
read_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  scale=$(( WIDTH / 640 < HEIGHT / 480 ? WIDTH / 640 : HEIGHT / 480 ))
  if (( scale < 1 )); then scale=1; fi
}

# Moves the pointer over picture pixel ($1, $2); further xdotool commands may follow.
at() {
  local x=$1 y=$2
  shift 2
  xdotool mousemove --window "$win" $(( (WIDTH - 640 * scale) / 2 + x * scale )) \
                                    $(( (HEIGHT - 480 * scale) / 2 + y * scale )) "$@"
}
