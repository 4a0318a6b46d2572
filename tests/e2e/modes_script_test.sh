#!/usr/bin/env bash
# The game binary's --mode picks what a map scene switches on: the coins in mode 0, neither
# coins nor the mode's crates in mode 1 (survival), the crates without coins in mode 2.
set -u
game="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
printf 'frames 3\nprint Coins\nprint Obstacles\nquit\n' > "$dir/modes.txt"
fail=0
check() {  # check MODE COINS_ACTIVE OBSTACLES_ACTIVE
    out=$("$game" --headless --prefs "$dir/prefs$1" --scene Yard --mode "$1" --seed 3 --script "$dir/modes.txt" 2>&1)
    code=$?
    if [ "$code" != 0 ] ||
        ! grep -q "^PRINT Coins active=$2 " <<<"$out" ||
        ! grep -q "^PRINT Obstacles active=$3 " <<<"$out"; then
        echo "FAIL mode $1: exit $code, wanted coins $2 and obstacles $3"; echo "$out"; fail=1
    else
        echo "ok mode $1"
    fi
}
check 0 1 1
check 1 0 0
check 2 0 1
exit $fail
