# Shell helpers for tests that read the game's PRINT lines in order. Source it after
# `grep '^PRINT' ... > "$dir/prints.txt"`; a failed expectation sets `fail=1`.
field() { sed -n "$1p" "$dir/prints.txt"; }
expect_line() {  # expect_line N PATTERN WHAT
    if ! field "$1" | grep -qE -- "$2"; then
        echo "FAIL $3: print $1 is '$(field "$1")', wanted /$2/"; fail=1
    else
        echo "ok $3"
    fi
}
