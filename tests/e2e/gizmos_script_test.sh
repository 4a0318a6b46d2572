#!/usr/bin/env bash
# The game binary with NB_GIZMOS=1 draws the map's marker shapes on every map it loads.
set -u
game="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
fail=0
for map in Yard Building Maze; do
    NB_GIZMOS=1 "$game" --headless --prefs "$dir/prefs" --scene "$map" --frames 5 >"$dir/$map.txt" 2>&1
    if grep -qE '^Info: Gizmos: [1-9][0-9]* marker shapes shown$' "$dir/$map.txt"; then
        echo "ok $map"
    else
        echo "FAIL $map: no marker shapes"; cat "$dir/$map.txt"; fail=1
    fi
done
exit $fail
