#!/usr/bin/env bash
# desktop_test.sh GAME PNG_CHECK OUTDIR: plays a scripted walk on each shipped map in a real
# window under a private Xvfb, and checks that the screenshots show a 3D scene.
set -u
game="$1"; check="$2"; out="$3"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
rm -rf "$out" && mkdir -p "$out"
# Mesa frees some of its memory only as its libraries unload: leak checks of a real window
# report nameless stacks, so the sanitizer build checks leaks in the headless tests only.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fail=0
for map in Yard Building Maze; do
    cat > "$out/$map.txt" <<EOT
frames 20
drag 0.15 0.25 0.15 0.45 30 0 &
drag 0.7 0.5 0.8 0.5 20 1
frames 15
screenshot $out/$map.png
quit
EOT
    if ! "$here/with_xvfb.sh" "$game" --scene "$map" --seed 3 --prefs "$out/prefs" --script "$out/$map.txt" \
        > "$out/$map.log" 2>&1; then
        echo "FAIL $map: the game failed"; cat "$out/$map.log"; fail=1; continue
    fi
    if grep -q "^Error:" "$out/$map.log"; then echo "FAIL $map: errors logged"; grep "^Error:" "$out/$map.log"; fail=1; fi
    "$check" "$out/$map.png" 64 || { echo "FAIL $map: the screenshot is not a scene"; fail=1; }
done
exit $fail
