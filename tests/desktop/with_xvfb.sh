#!/usr/bin/env bash
# with_xvfb.sh COMMAND...: runs COMMAND with DISPLAY set to a private Xvfb, then stops that
# Xvfb by its process id. Exits with COMMAND's exit code. Xvfb picks its own free display
# number and writes it once it accepts clients, so tests started side by side never share one.
set -u
# Mesa frees some of its memory only as its libraries unload, so a leak check of a real window
# reports nameless stacks: the sanitizer build checks leaks in the headless runs only.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$numberFile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$numberFile"' EXIT
display=""
for _ in $(seq 1 200); do
    display=$(tr -dc '0-9' <"$numberFile")
    [ -n "$display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { echo "with_xvfb: Xvfb did not start"; exit 1; }
    sleep 0.05
done
[ -n "$display" ] || { echo "with_xvfb: Xvfb gave no display number"; exit 1; }
DISPLAY=":$display" DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1 ALSOFT_DRIVERS=null "$@"
