#!/bin/sh
# Runs the headless probe and checks that its binary carries no window, GL or sound symbol
# and needs no such shared library: the engine's core, net and physics link without them.
set -u
probe="$1"
"$probe" || { echo "the probe failed to run"; exit 1; }
found=$(nm -C "$probe" | grep -E ' (SDL_|epoxy_|gl[A-Z]|glX|egl[A-Z]|al[A-Z]|alc[A-Z])' | head -20)
if [ -n "$found" ]; then
    echo "platform symbols in $probe:"
    echo "$found"
    exit 1
fi
needed=$(readelf -d "$probe" | grep NEEDED | grep -i -E 'SDL|libGL|epoxy|EGL|openal' || true)
if [ -n "$needed" ]; then
    echo "platform libraries needed by $probe:"
    echo "$needed"
    exit 1
fi
echo "no window, GL or sound symbol in $probe"
