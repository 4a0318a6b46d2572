#!/usr/bin/env bash
# The game binary plays the front end of a map: the in-game menu pauses the game (the timer
# and the nextbots stand still: nobody is caught in 15 s with the menu open), a setting
# changes the running map, the nextbots catch the player, the placeholder advert comes up
# with the respawn screen and is closed, the player respawns, the map restarts with the
# timer at zero and the setting kept, and the menu button leaves the map.
set -u
game="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
fail=0
panel="Menu Canvas/Settings Panel"
cat > "$dir/front.txt" <<SCRIPT
seconds 1
click Menu Canvas/Settings Button
frames 1
print $panel
print Canvas/Timer
seconds 15
print Canvas/Timer
print Canvas/HealthPanel/HealthText
click $panel/Content/Settings Screen/SKY
frames 1
print Sky
click $panel/Close
frames 1
print $panel
seconds 20
expect Player died
expect ShowAd True
print Advert
print Respawn Canvas
click Advert/Close
frames 2
print Advert
click Respawn Canvas/Respawn
frames 1
expect Player respawned at
print Canvas/HealthPanel/HealthText
seconds 1
click Menu Canvas/Settings Button
click $panel/Restart
frames 15
print Canvas/Timer
print Sky
print $panel
click Menu Canvas/Settings Button
click $panel/Main Menu
frames 3
tree
quit
SCRIPT
out="$dir/out.txt"
"$game" --headless --prefs "$dir/prefs" --scene Yard --nextbots 2:3 --seed 5 --script "$dir/front.txt" >"$out" 2>&1
code=$?
if [ "$code" != 0 ]; then echo "FAIL run: exit $code"; cat "$out"; exit 1; fi
grep '^PRINT' "$out" > "$dir/prints.txt"
. "$(dirname "$0")/../../support/print_lines.sh"
expect_line 1 "^PRINT $panel active=1 " "the menu opens"
opened=$(field 2 | sed 's/.*text=//')
expect_line 3 "^PRINT Canvas/Timer active=1 pos=[^ ]* heading=[^ ]* text=$opened\$" "the timer stands still while the menu is open"
expect_line 4 '^PRINT Canvas/HealthPanel/HealthText active=1 pos=[^ ]* heading=[^ ]* text=100$' "no nextbot moves while the menu is open"
expect_line 5 '^PRINT Sky active=0 ' "the sky setting applies at once"
expect_line 6 "^PRINT $panel active=0 " "the menu closes"
expect_line 7 '^PRINT Advert active=1 ' "the placeholder advert after the death"
expect_line 8 '^PRINT Respawn Canvas active=1 ' "the respawn screen under it"
expect_line 9 '^PRINT Advert missing' "the advert closed"
expect_line 10 '^PRINT Canvas/HealthPanel/HealthText active=1 pos=[^ ]* heading=[^ ]* text=100$' "respawned"
expect_line 11 '^PRINT Canvas/Timer active=1 pos=[^ ]* heading=[^ ]* text=00\.0[0-9]$' "the restarted map's timer reads zero"
expect_line 12 '^PRINT Sky active=0 ' "the setting is kept after the restart"
expect_line 13 "^PRINT $panel active=0 " "the restarted map starts with the menu closed"
grep -q '^Info: Interstitial ad loaded with response : placeholder advert' "$out" ||
    { echo "FAIL: no advert loaded"; fail=1; }
if grep -q '^TREE Menu' "$out"; then
    echo "ok return to the menu"
else
    echo "FAIL return to the menu"; fail=1
fi
if grep -q '^Error:' "$out"; then echo "FAIL: errors in the log"; grep '^Error:' "$out"; fail=1; fi
[ "$fail" = 0 ] || cat "$out"
exit $fail
