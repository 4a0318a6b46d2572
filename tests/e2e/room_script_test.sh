#!/usr/bin/env bash
# Two headless games on one room server: Alice creates room "Room1" through the room menu,
# Bob joins it as "room1", and each sees the other's notices in its log. Every process this
# script starts is stopped by its id.
set -u
server="$1"
game="$2"
dir="$3"
rm -rf "$dir" && mkdir -p "$dir"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
}
trap cleanup EXIT

# Waits up to $3 seconds for file $1 to hold text $2.
wait_for() {
    for _ in $(seq 1 $(($3 * 10))); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

"$server" --port 0 > "$dir/server.log" 2>&1 &
pids+=($!)
wait_for "$dir/server.log" "Listening on" 10 || { echo "FAIL: server did not start"; cat "$dir/server.log"; exit 1; }
address=$(grep -o 'Listening on [0-9.:]*' "$dir/server.log" | head -1 | awk '{print $3}')

menu='Menu Canvas/Settings Panel/Room Menu'
room_script() {  # room_script ROOM NAME BUTTON
    printf 'frames 5\nclick Menu Canvas/Settings Button\nclick Menu Canvas/Settings Panel/Rooms\n'
    printf 'text "%s/Room Name" %s\ntext "%s/Room Passcode" 4242\ntext "%s/Player Name" %s\n' \
        "$menu" "$1" "$menu" "$menu" "$2"
    printf 'seconds 6\nclick %s/%s\nseconds 600\nquit\n' "$menu" "$3"
}
room_script Room1 Alice Create > "$dir/alice.txt"
room_script room1 Bob Join > "$dir/bob.txt"

"$game" --headless --prefs "$dir/alice.prefs" --scene Yard --seed 1 --server "$address" \
    --script "$dir/alice.txt" > "$dir/alice.log" 2>&1 &
pids+=($!)
alice=$!
fail=0
if ! wait_for "$dir/alice.log" "Chat: Room room1 created." 60; then
    echo "FAIL: Alice made no room"; fail=1
fi
"$game" --headless --prefs "$dir/bob.prefs" --scene Yard --seed 2 --server "$address" \
    --script "$dir/bob.txt" > "$dir/bob.log" 2>&1 &
bob=$!
pids+=($bob)
for check in "bob.log:Chat: Room room1 created." "bob.log:Chat: Alice joined room." \
    "alice.log:Chat: Bob joined room."; do
    if [ "$fail" = 0 ] && ! wait_for "$dir/${check%%:*}" "${check#*:}" 60; then
        echo "FAIL: no '${check#*:}' in ${check%%:*}"; fail=1
    fi
done
# Bob's game ends: Alice reads that he left.
kill "$bob" 2>/dev/null
if [ "$fail" = 0 ] && ! wait_for "$dir/alice.log" "Chat: Bob left room." 30; then
    echo "FAIL: Alice never read that Bob left"; fail=1
fi
if [ "$fail" != 0 ]; then
    for f in server alice bob; do echo "--- $f"; grep -v "^Info: script" "$dir/$f.log" | tail -25; done
else
    echo "ok: Alice and Bob met in room1"
fi
exit $fail
