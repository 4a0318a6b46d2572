#!/usr/bin/env bash
# The game binary, driven by a script and the scripted file picker: a custom nextbot is built
# in the nextbot screens from a PNG and a WAV made here, chosen with count 2, the Yard starts
# with two of it and they catch the player; a second run of the game with the same
# preferences finds the nextbot again, and in a real window under Xvfb its cell shows the
# picked picture.
set -u
game="$1"
dir="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../desktop" && pwd)"
rm -rf "$dir" && mkdir -p "$dir"
fail=0
ppmmake rgb:ff/40/c0 96 96 | pnmtopng > "$dir/zed.png" || { echo "FAIL: cannot make the PNG (netpbm)"; exit 1; }
sox -n -r 22050 -c 1 "$dir/zed.wav" synth 1.5 sine 300-600 || { echo "FAIL: cannot make the WAV (sox)"; exit 1; }
printf '%s\n' "$dir/zed.png" "$dir/zed.wav" > "$dir/answers.txt"
menu=Canvas/NextbotsMenu
cells=$menu/NextbotPanel/Scroll/Viewport/Content

cat > "$dir/build.txt" <<SCRIPT
frames 3
click $menu/OpenNextbots
frames 3
click $cells/Create
click $menu/AddNextbotPanel/PickImage
frames 3
click $menu/AddNextbotPanel/PickSound
frames 3
text $menu/AddNextbotPanel/Name Zed
text $menu/AddNextbotPanel/DamageMin 30
text $menu/AddNextbotPanel/DamageMax 40
click $menu/AddNextbotPanel/Create
seconds 1
expect IMG LOADED $dir/zed.png
expect AD LOADED $dir/zed.wav
click $menu/AddNextbotPanel/Back
click $cells/Zed
click $cells/Zed/Count/Plus
print $cells/Zed/Count/Number
scene Yard
seconds 2
tree
seconds 25
expect Player died
quit
SCRIPT

cat > "$dir/again.txt" <<SCRIPT
frames 3
click $menu/OpenNextbots
seconds 1
expect IMG LOADED $dir/zed.png
expect AD LOADED $dir/zed.wav
print $cells/Zed
quit
SCRIPT

NB_FILE_PICKER_ANSWERS="$dir/answers.txt" "$game" --headless --seed 5 --difficulty 3 --prefs "$dir/prefs" \
    --scene "Nextbots Menu" --script "$dir/build.txt" > "$dir/build.out" 2>&1
code=$?
if [ "$code" != 0 ]; then echo "FAIL build run: exit $code"; cat "$dir/build.out"; exit 1; fi
check() {  # check WHAT COMMAND...
    local what="$1"; shift
    if "$@"; then echo "ok $what"; else echo "FAIL $what"; fail=1; fi
}
check "count 2 on the cell" grep -q "^PRINT $cells/Zed/Count/Number active=1 pos=[^ ]* heading=[^ ]* text=2$" "$dir/build.out"
zeds=$(grep -cE '^ +Zed_[0-9.]+$' "$dir/build.out")
check "two of it on the map (found $zeds)" [ "$zeds" = 2 ]
check "no other nextbot" [ "$(grep -cE '^ +(Doodlewig|Mopeface|Grumbleweed|Cacklejack|Skitterjaw|Flickerwisp|Bonkle|Umbrosk)_[0-9.]+$' "$dir/build.out")" = 0 ]

"$game" --headless --seed 5 --prefs "$dir/prefs" --scene "Nextbots Menu" --script "$dir/again.txt" > "$dir/again.out" 2>&1
code=$?
check "the second run loads the record (exit $code)" [ "$code" = 0 ]
check "its cell is back" grep -q "^PRINT $cells/Zed active=1" "$dir/again.out"
cat > "$dir/look.txt" <<SCRIPT
frames 3
click $menu/OpenNextbots
seconds 1
screenshot $dir/panel.png
quit
SCRIPT
# Mesa keeps some memory until its libraries unload: no leak check in a real window.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$here/with_xvfb.sh" "$game" --seed 5 --prefs "$dir/prefs" \
    --scene "Nextbots Menu" --script "$dir/look.txt" > "$dir/look.out" 2>&1
code=$?
check "the window run ends well (exit $code)" [ "$code" = 0 ]
# The picked picture is 96x96 of (255, 64, 192), drawn at least that large in its cell.
shown=$(pngtopnm "$dir/panel.png" 2>/dev/null | ppmhist -noheader 2>/dev/null | awk '$1==255 && $2==64 && $3==192 {print $5}')
check "the cell shows the picked picture (${shown:-0} pixels)" [ "${shown:-0}" -ge 9216 ]

if [ "$fail" != 0 ]; then cat "$dir/build.out" "$dir/again.out" "$dir/look.out" | grep -v nbIndex | tail -60; fi
exit "$fail"
