#!/usr/bin/env bash
# Starts the program. Without a display it runs on a virtual one, says so, and
# saves a screenshot of the window under build/ once the first page is up.
set -euo pipefail
program=$1
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

screenshot=build/run-screenshot.png
echo "No display: running on a virtual display (Xvfb); a screenshot goes to $screenshot."
exec xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  "$1" &
  pid=$!
  sleep 4
  import -window root "$2" && echo "Screenshot saved: $2"
  wait $pid
' run "$program" "$screenshot"
