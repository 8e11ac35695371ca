#!/bin/sh
# Runs a test program on a virtual display of its own with openbox as the window manager.
# Exit 77 (skipped) when the machine can't start one.
for tool in xvfb-run Xvfb xauth openbox xdotool; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done
# Programs that would fill a real desktop with windows run only where this is set.
export BRELVIX_VIRTUAL_DISPLAY=1
exec xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp +extension Composite" sh -c '
  openbox > /dev/null 2>&1 &
  wm=$!
  "$@"
  status=$?
  kill $wm 2> /dev/null
  exit $status' with_display "$@"
