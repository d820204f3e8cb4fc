#!/bin/sh
# The real start-up with damaged files, on the demo data:
#  1. two unreadable saved games in a row (cut short, then garbage): each start moves the broken
#     file aside under a name of its own, logs one error line naming it and starts a new game from
#     the template; afterwards two kept copies hold the two broken files;
#  2. a saved game nested 200,000 levels deep: kept aside the same way (the XML readers refuse such
#     nesting instead of overflowing the stack);
#  3. a "Settings.xml" nested 200,000 levels deep: the start ends with its "Error!" report, status 0;
#  4. "Splashes.xml" missing, then cut short inside its comment: the problem is logged and the game
#     goes on as with no splashes, through loading to its end; the first of these starts also finds
#     the temporary files a save killed half-way leaves (the saved game's, a level history's) and
#     removes them with a log line each.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
USER_FOLDER="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow"
SAVED="$USER_FOLDER/GameInfo.xml"
mkdir -p "$USER_FOLDER"

# 200,000 nested elements, in one line.
deep_nesting() {
    awk 'BEGIN { for (i = 0; i < 200000; i++) printf "<a>"; for (i = 0; i < 200000; i++) printf "</a>" }'
}

# Starts the game and stops it once loading has finished; $1 names the run. The last run's log
# goes first, so that only this run's lines are waited for.
run_until_loaded() {
    rm -f "$LOG"
    start_game
    wait_for_log_line "loading: handler got LoadingFinished" || fail "$1: loading did not finish"
    stop_game
    [ "$STATUS" -eq 0 ] || fail "$1: exit status $STATUS"
    [ "$FAILED" -eq 0 ] || fail_with_output
}

kept_copies() {
    ls "$USER_FOLDER" | grep -c '^GameInfo\.xml\.corrupt-'
}

# Checks the run's log for one error line about the unreadable saved game, whose kept copy (named
# in it) holds the file $2; $1 names the run, $3 the reason the line must give.
check_kept() {
    LINE=$(grep -F "The saved game is unreadable" "$LOG" | sed 's/<[^>]*>//g')
    [ "$(printf '%s\n' "$LINE" | grep -c .)" = 1 ] || fail "$1: not exactly one error line: $LINE"
    printf '%s\n' "$LINE" | grep -qF "$3" || fail "$1: the error line does not say \"$3\": $LINE"
    KEPT=$(printf '%s\n' "$LINE" | sed -n 's/.*it is kept as \(.*GameInfo\.xml\.corrupt-[0-9-]*\) and a new game starts.*/\1/p')
    if [ -z "$KEPT" ] || [ ! -f "$KEPT" ]; then
        fail "$1: the error line names no kept copy: $LINE"
    elif ! cmp -s "$KEPT" "$2"; then
        fail "$1: the kept copy $KEPT is not the broken file"
    fi
    grep -q '<root' "$SAVED" || fail "$1: no new saved game"
}

# --- 1: two unreadable saved games in a row -------------------------------------------------------
printf '<root revision="demo-1">\n    <GameInfo version="1">\n        <DataElem name="nextUni' >"$WORK/cut.xml"
cp "$WORK/cut.xml" "$SAVED"
run_until_loaded "cut short"
check_kept "cut short" "$WORK/cut.xml" " at line "
[ "$(kept_copies)" = 1 ] || fail "cut short: $(kept_copies) kept copies, not 1"

printf 'PK\003\004 not a saved game at all\n' >"$WORK/garbage.xml"
cp "$WORK/garbage.xml" "$SAVED"
run_until_loaded "garbage"
check_kept "garbage" "$WORK/garbage.xml" "Error document empty"
[ "$(kept_copies)" = 2 ] || fail "garbage: $(kept_copies) kept copies, not 2 (the first one was lost)"
[ "$FAILED" -eq 0 ] || fail_with_output

# --- 2: a saved game nested too deep ---------------------------------------------------------------
deep_nesting >"$WORK/deep.xml"
cp "$WORK/deep.xml" "$SAVED"
run_until_loaded "deep saved game"
check_kept "deep saved game" "$WORK/deep.xml" "elements nested deeper than 256 levels"
[ "$(kept_copies)" = 3 ] || fail "deep saved game: $(kept_copies) kept copies, not 3"
[ "$FAILED" -eq 0 ] || fail_with_output

# --- 3: settings nested too deep -----------------------------------------------------------------
mkdir -p "$WORK/deepsettings"
deep_nesting >"$WORK/deepsettings/Settings.xml"
(cd "$WORK/deepsettings" && "$GAME" >"$WORK/deepsettings.txt" 2>&1)
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "deep settings: exit status $STATUS"
grep -qF "Error! Settings.xml is not well-formed XML: elements nested deeper than 256 levels (line 1)" \
    "$WORK/deepsettings.txt" || fail "deep settings: no error report"
[ "$FAILED" -eq 0 ] || { cat "$WORK/deepsettings.txt"; exit 1; }

# --- 4: splashes without their layer file --------------------------------------------------------
cp "$DATA/Splashes.xml" "$WORK/Splashes.original.xml"
rm "$DATA/Splashes.xml"
head -c 4096 /dev/zero >"$SAVED.tmp"
mkdir -p "$USER_FOLDER/levels"
: >"$USER_FOLDER/levels/0_bufet2.dat.tmp"
run_until_loaded "no Splashes.xml"
grep -qF "Splashes.xml is missing, unreadable or without the layer" "$LOG" || fail "no Splashes.xml: not logged"
for leftover in "$SAVED.tmp" "$USER_FOLDER/levels/0_bufet2.dat.tmp"; do
    [ ! -e "$leftover" ] || fail "the leftover $leftover is still there"
done
[ "$(grep -o "the leftover of a save cut short" "$LOG" | wc -l)" -eq 2 ] || fail "the leftovers' removal is not logged twice"
grep -q '<root' "$SAVED" || fail "the saved game beside the leftover is gone"
[ "$FAILED" -eq 0 ] || fail_with_output

head -c 120 "$WORK/Splashes.original.xml" >"$DATA/Splashes.xml"
run_until_loaded "Splashes.xml cut short"
grep -qF "Splashes.xml is missing, unreadable or without the layer" "$LOG" || fail "Splashes.xml cut short: not logged"
[ "$FAILED" -eq 0 ] || fail_with_output
