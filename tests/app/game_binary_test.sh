#!/usr/bin/env bash
# Runs the game headless with scripts and checks its exit codes and output.
set -u
game="$1"
dir="$2"
rm -rf "$dir" && mkdir -p "$dir"
fail=0
check() {  # check NAME EXPECTED_CODE SCRIPT_TEXT [GREP]
    printf '%b' "$3" > "$dir/$1.txt"
    out=$("$game" --headless --prefs "$dir/prefs" --seed 7 --script "$dir/$1.txt" 2>&1)
    code=$?
    if [ "$code" != "$2" ]; then
        echo "FAIL $1: exit $code, wanted $2"; echo "$out"; fail=1
    elif [ -n "${4:-}" ] && ! grep -q -- "$4" <<<"$out"; then
        echo "FAIL $1: output lacks '$4'"; echo "$out"; fail=1
    else
        echo "ok $1"
    fi
}
check passes 0 'frames 3\nexpect audio\nquit\n'
check expectation 1 'frames 1\nexpect no such line\n' 'expected a log line'
check malformed 2 'frames 1\nwobble\n' 'line 2: unknown command'
check print 0 'print Nowhere\n' 'PRINT Nowhere missing'

# --frames ends a run; a signal ends an endless one cleanly.
"$game" --headless --prefs "$dir/prefs" --frames 5 >/dev/null 2>&1 || { echo "FAIL frames"; fail=1; }
"$game" --headless --prefs "$dir/prefs" >/dev/null 2>&1 &
pid=$!
sleep 1
kill -TERM "$pid"
wait "$pid"
code=$?
if [ "$code" != 0 ]; then echo "FAIL signal: exit $code"; fail=1; else echo "ok signal"; fi
# A map that cannot be read is logged and ends a headless run with exit code 1.
mkdir -p "$dir/content/maps"
echo "not a map" > "$dir/content/maps/Yard.gltf"
printf 'frames 5\ntree\nprint Canvas/LoadError/Text\n' > "$dir/broken.txt"
out=$(NB_CONTENT_DIR="$dir/content" "$game" --headless --prefs "$dir/prefs" --scene Yard --script "$dir/broken.txt" 2>&1)
code=$?
if [ "$code" != 1 ] || ! grep -q "^Error: .*Yard.gltf" <<<"$out"; then
    echo "FAIL broken map: exit $code"; echo "$out"; fail=1
else
    echo "ok broken map"
fi
# A preferences path that is not a file of ours stops the game with an error; nothing there
# is replaced and no folder is made.
mkfifo "$dir/fifo"
ln -s "$dir/fifo" "$dir/link-to-fifo"
mkdir -p "$dir/folder"
for p in "$dir/fifo" "$dir/link-to-fifo" "$dir/folder" "$dir/missing/prefs"; do
    out=$(timeout 20 "$game" --headless --prefs "$p" --frames 2 2>&1)
    code=$?
    if [ "$code" != 2 ] || ! grep -q "nextbots: cannot use \"$p\" for preferences" <<<"$out"; then
        echo "FAIL prefs $p: exit $code"; echo "$out"; fail=1
    else
        echo "ok prefs $(basename "$p")"
    fi
done
[ -p "$dir/fifo" ] && [ -L "$dir/link-to-fifo" ] && [ -d "$dir/folder" ] && [ ! -e "$dir/missing" ] ||
    { echo "FAIL prefs: a special file was replaced"; ls -la "$dir"; fail=1; }
# A script that is not a regular file is refused before the game starts.
for s in "$dir/folder" /dev/zero; do
    out=$(timeout 20 "$game" --headless --prefs "$dir/prefs" --script "$s" 2>&1)
    code=$?
    if [ "$code" != 2 ] || ! grep -q "nextbots: script cannot read \"$s\"" <<<"$out"; then
        echo "FAIL script $s: exit $code"; echo "$out"; fail=1
    else
        echo "ok script $s"
    fi
done
# --nextbots takes only ids that exist, and says which those are.
for list in 99:1 8:1 -1:2 0:1,8:2; do
    out=$(timeout 20 "$game" --headless --prefs "$dir/prefs" --frames 1 --nextbots "$list" 2>&1)
    code=$?
    if [ "$code" != 2 ] || ! grep -q "no nextbot with id .*; the ids are 0 to 7" <<<"$out"; then
        echo "FAIL nextbots $list: exit $code"; echo "$out"; fail=1
    else
        echo "ok nextbots $list"
    fi
done
for opt in --nextbots --prefs; do
    out=$("$game" --headless $opt "" 2>&1)
    code=$?
    [ "$code" = 2 ] && grep -q "^nextbots: $opt needs" <<<"$out" || { echo "FAIL $opt empty: exit $code"; fail=1; }
done
"$game" --bogus >/dev/null 2>&1
[ $? = 2 ] || { echo "FAIL bad option"; fail=1; }
exit $fail
