#!/bin/sh
# Runs a test program on a virtual display of its own with openbox as the window manager.
# Exit 77 (skipped) when the machine can't start one.
for tool in xvfb-run Xvfb xauth openbox xdotool setxkbmap; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
# Programs that would fill a real desktop with windows run only where this is set.
export BRELVIX_VIRTUAL_DISPLAY=1
# The server keys go: the default keymap turns Ctrl+Alt+F1 to F12 into console switches that
# the server eats, so the trade ticket's hotkeys would never arrive. No reset when the last
# client leaves, which would bring them back.
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp -noreset +extension Composite" sh -c '
  setxkbmap -rules evdev -model pc105 -layout us -option srvrkeys:none
  openbox > /dev/null 2>&1 &
  wm=$!
  "$@"
  status=$?
  kill $wm 2> /dev/null
  exit $status' with_display "$@"
