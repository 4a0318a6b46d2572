#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND with DISPLAY set to a private Xvfb on a free display
# number, then stops that Xvfb by its process id. Exits with COMMAND's exit code.
set -u
for n in $(seq 101 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=$n; break; }
done
[ -n "${display:-}" ] || { echo "with_xvfb: no free display number"; exit 1; }
Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "with_xvfb: Xvfb did not start"; exit 1; }
    sleep 0.05
done
DISPLAY=":$display" DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 ALSOFT_DRIVERS=null "$@"
