#!/usr/bin/env bash
# The game binary plays a scripted chase on the Yard: three nextbots catch the player
# standing at its respawn point, it dies (health 0, the timer stopped at the time it lived,
# the respawn screen and the placeholder advert up after the countdown; the advert is
# closed), the respawn button brings it back (health 100, the timer from zero, the screen gone), and they catch it again. The same seed plays the
# same game twice, at the hardest difficulty. (With seed 5 the first catch comes at about 6 s and the second about 7 s
# after the respawn; each wait adds the 5 s countdown and a few seconds to spare.)
set -u
game="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
fail=0

cat > "$dir/chase.txt" <<'SCRIPT'
seconds 1
print Canvas/HealthPanel/HealthText
print Respawn Canvas
seconds 14
expect Player died
expect ShowAd True
click Advert/Close
frames 2
print Canvas/HealthPanel/HealthText
print Respawn Canvas
print Canvas/Timer
click Respawn Canvas/Respawn
frames 1
expect Player respawned at Respawn
print Canvas/HealthPanel/HealthText
print Respawn Canvas
print Canvas/Timer
seconds 18
click Advert/Close
frames 2
print Canvas/HealthPanel/HealthText
print Respawn Canvas
print Canvas/Timer
quit
SCRIPT

run() {  # run OUTPUT_FILE
    "$game" --headless --prefs "$1.prefs" --scene Yard --difficulty 3 --nextbots 2:3 --seed 5 --script "$dir/chase.txt" \
        >"$1" 2>&1
}

# Two runs at once: the second is the replay checked at the end.
run "$dir/second.txt" &
replay=$!
run "$dir/first.txt"
code=$?
wait "$replay"
if [ "$code" != 0 ]; then
    echo "FAIL chase: exit $code"; cat "$dir/first.txt"; exit 1
fi
grep '^PRINT' "$dir/first.txt" > "$dir/prints.txt"
# Fields: health text, respawn screen state, timer text, at each point of the script.
. "$(dirname "$0")/../support/print_lines.sh"
expect_line 1 '^PRINT Canvas/HealthPanel/HealthText active=1 pos=[^ ]* heading=[^ ]* text=100$' "alive at the start"
expect_line 2 '^PRINT Respawn Canvas active=0 ' "no respawn screen at the start"
expect_line 3 '^PRINT Canvas/HealthPanel/HealthText active=0 pos=[^ ]* heading=[^ ]* text=0$' "caught and dead (the health panel hidden)"
expect_line 4 '^PRINT Respawn Canvas active=1 ' "respawn screen after the countdown"
expect_line 5 '^PRINT Canvas/Timer active=1 pos=[^ ]* heading=[^ ]* text=[0-9][0-9]\.[0-9][0-9]$' "timer stopped at the death"
expect_line 6 '^PRINT Canvas/HealthPanel/HealthText active=1 pos=[^ ]* heading=[^ ]* text=100$' "respawned with full health"
expect_line 7 '^PRINT Respawn Canvas active=0 ' "respawn screen gone"
expect_line 8 '^PRINT Canvas/Timer active=1 pos=[^ ]* heading=[^ ]* text=00\.0[0-9]$' "timer from zero"
expect_line 9 '^PRINT Canvas/HealthPanel/HealthText active=0 pos=[^ ]* heading=[^ ]* text=0$' "caught again and dead"
expect_line 10 '^PRINT Respawn Canvas active=1 ' "respawn screen again"
deaths=$(grep -c '^Info: Player died$' "$dir/first.txt")
[ "$deaths" = 2 ] || { echo "FAIL: the log shows $deaths deaths, wanted 2"; fail=1; }
grep -q '^Info: Player respawned at Respawn' "$dir/first.txt" || { echo "FAIL: the log shows no respawn"; fail=1; }
[ "$(wc -l < "$dir/prints.txt")" = 11 ] || { echo "FAIL: $(wc -l < "$dir/prints.txt") prints, wanted 11"; fail=1; }
if grep -q '^Error:' "$dir/first.txt"; then
    echo "FAIL: errors in the log"; grep '^Error:' "$dir/first.txt"; fail=1
fi

# The same seed replays the same game (the bake time is wall-clock and left out).
if ! diff <(grep -v 'Nav mesh baked' "$dir/first.txt") <(grep -v 'Nav mesh baked' "$dir/second.txt") >/dev/null; then
    echo "FAIL: two runs with seed 5 differ"; diff "$dir/first.txt" "$dir/second.txt"; fail=1
else
    echo "ok replay"
fi
[ "$fail" = 0 ] || cat "$dir/first.txt"
exit $fail
