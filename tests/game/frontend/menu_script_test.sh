#!/usr/bin/env bash
# The game binary from a fresh preferences file, in a window under Xvfb: the disclaimer is
# confirmed, the second map, game mode 2 and difficulty 3 are chosen in the menu, the tips are
# played through, the loading bar moves off 0 % and the map comes up. A second run
# with the same preferences starts without the disclaimer and with the choices kept.
#   menu_script_test.sh GAME WITH_XVFB DIR
set -u
game="$1"
xvfb="$2"
dir="$3"
rm -rf "$dir" && mkdir -p "$dir"
{
    printf 'frames 3\nexpect Loaded prefs 1\nprint Canvas/DisclaimerPanel\n'
    printf 'click Canvas/DisclaimerPanel/Window/ConfirmButton\nframes 2\nprint Canvas/DisclaimerPanel\n'
    printf 'click Canvas/Main/MapButton\nframes 2\n'
    printf 'click Canvas/MapsPanel/Window/Body/Maps/Viewport/Content/Building\nframes 2\n'
    printf 'click Canvas/MapsPanel/Window/BackButton\nclick Canvas/Main/PlayButton\nframes 2\n'
    printf 'click Canvas/ModePanel/Window/Body/EscapeSlot/Escape\nframes 60\n'
    printf 'click Canvas/DifficultyPanel/Window/Body/ExtremeSlot/Extreme\nframes 60\n'
    printf 'print Canvas/TipsPanel\nclick Canvas/TipsPanel/Window/PlayButton\n'
    for _ in $(seq 1 150); do printf 'frames 1\nprint Canvas/Percent\n'; done
    printf 'frames 20\nscreenshot %s\ntree\nquit\n' "$dir/map.png"
} > "$dir/first.txt"
printf 'frames 3\nexpect Loaded prefs 2\nprint Canvas/DisclaimerPanel\nscreenshot %s\nquit\n' "$dir/menu.png" \
    > "$dir/second.txt"
fail=0
out=$("$xvfb" "$game" --prefs "$dir/prefs" --seed 4 --script "$dir/first.txt" 2>&1)
code=$?
percents=$(grep '^PRINT Canvas/Percent active=1' <<<"$out" | sed 's/.*text=//' | sort -u | wc -l)
if [ "$code" != 0 ] ||
    ! grep -q '^PRINT Canvas/DisclaimerPanel active=1' <<<"$out" ||
    ! grep -q '^PRINT Canvas/DisclaimerPanel active=0' <<<"$out" ||
    ! grep -q '^PRINT Canvas/TipsPanel active=1' <<<"$out" ||
    ! grep -q '^TREE Building' <<<"$out" || [ "$percents" -lt 2 ]; then
    echo "FAIL first run: exit $code, $percents bar positions"; echo "$out" | grep -v '^  '; fail=1
else
    echo "ok first run: the bar showed $percents positions"
fi
for key in 's 5 SCENE 8 Building' 'i 10 SCENEINDEX 1' 'i 8 GameMode 2' 'i 15 difficultyLevel 3' 'i 10 Disclaimer 1'; do
    grep -qx "$key" "$dir/prefs" || { echo "FAIL preference not kept: $key"; fail=1; }
done
out=$("$xvfb" "$game" --prefs "$dir/prefs" --seed 4 --script "$dir/second.txt" 2>&1)
code=$?
if [ "$code" != 0 ] || ! grep -q '^PRINT Canvas/DisclaimerPanel active=0' <<<"$out"; then
    echo "FAIL second run: exit $code"; echo "$out" | grep -v '^  '; fail=1
else
    echo "ok second run"
fi
exit $fail
