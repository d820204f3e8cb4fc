#!/bin/sh
# A new player's first hidden-object level, from the menu to the shop, on a fresh user folder:
#  - the loading screen's click, then the menu's "Play" (no profile exists: it makes "Player 1"),
#    which opens the hall, the shop and the level "bufet2" (the first variant of the first
#    iteration list); the level's start button begins it;
#  - with "DevMode" the typed "+" serves every waiting customer; clicks on the seats' money spots
#    collect the piles they leave, which frees the seats for the next customers;
#  - the last customer served ends the level: the money is tallied into "Cash", the level counters
#    rise, the shop returns and the next level is chosen from the first iteration list's level 1
#    (the variant "Kitchen", which starts with "kitchen6");
#  - while the game still runs, the saved game holds the progress (it is written at the hand-off,
#    not only on quit) and the player's history file for "bufet2" exists;
#  - the shop's "Level" button starts "kitchen6".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

USER_FOLDER="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow"
# The statistics table "HO" records the level's figures (its money tally among them).
printf '\ngameInfo:setBool("DevMode", true)\ngameInfo:setBool("IsSaveStat", true)\n' >>"$DATA/start.lua"

# Window pixels: the loading screen, the menu's "Play", the level's start button, then the money
# spots of the three seats (the desk, left of the scene: clicks there never count as misses),
# round and round; they close the statistics screen after the level too.
CLICKS="400,300;400,228;350,310"
for _ in $(seq 1 400); do CLICKS="$CLICKS;102,470;102,320;102,170"; done
KEYS="=+"
for _ in $(seq 2 3000); do KEYS="$KEYS;=+"; done
export QD_TEST_CLICK="$CLICKS"
export QD_TEST_KEYS="20:$KEYS"
# The shop's "Level" button is clicked through the feed once the level is over and its progress saved.
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
wait_for_log_line "ispy: level begins" || fail "the level did not begin"
# The level ends (the whole level takes some 20 s of play); the hand-off saves at once.
for _ in $(seq 1 1800); do
    grep -qF "ispy: level over" "$LOG" 2>/dev/null && break
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
for _ in $(seq 1 100); do
    grep -qF 'name="LevelNumber" type="int" value="1"' "$SAVED" 2>/dev/null && break
    sleep 0.1
done
cp "$SAVED" "$WORK/saved_at_shop.xml" 2>/dev/null
cp "$USER_FOLDER/Log/UN-0/ho.txt" "$WORK/ho.txt" 2>/dev/null
HISTORY_FILES=$(ls "$USER_FOLDER/levels/" 2>/dev/null | tr '\n' ' ')
# The "Level" button, again every 3 s until the shop takes it (the statistics screen goes first).
for i in $(seq 0 1799); do
    grep -qF "ISpy-level started: kitchen6" "$LOG" 2>/dev/null && break
    kill -0 "$PID" 2>/dev/null || break
    if [ $((i % 30)) -eq 0 ] && ! grep -qF "shop: next level" "$LOG" 2>/dev/null; then
        echo "750,36" >>"$QD_TEST_CLICK_FEED"
    fi
    sleep 0.1
done
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "menu: new player Player 1" \
    "ISpy-level started: bufet2" \
    "ispy: level started: Buffet" \
    "ispy: level begins" \
    "Developer find at seat" \
    "ispy: level over, next Kitchen" \
    "shop: next level" \
    "ISpy-level started: kitchen6" \
    "Application shutdown!"
# With "DevMode" the loading screen asks for the debug layer "DebugLayer", which the demo does not
# define: that one error line is expected.
ERRORS=$(grep -oF "ERROR" "$LOG" 2>/dev/null | wc -l)
[ "$ERRORS" -gt "$(grep -oF "DebugLayer" "$LOG" 2>/dev/null | wc -l)" ] && fail "log.htm has error lines"

# The level's total as the tally recorded it in the statistics table "HO" (keys, then one row per
# level, fields ended by ";"); a new player starts with no cash, so the saved cash is that total.
TOTAL=$(python3 - "$WORK/ho.txt" <<'PY' 2>/dev/null
import sys
rows = [line.rstrip("\r\n").split(";") for line in open(sys.argv[1], encoding="utf-8") if ";" in line]
print(rows[-1][rows[0].index("TotalMoney")], rows[-1][rows[0].index("time")])
PY
)
PLAYED=${TOTAL#* }
TOTAL=${TOTAL%% *}
[ -n "$TOTAL" ] && [ "$TOTAL" -gt 0 ] || fail "the statistics table holds no level total: $(cat "$WORK/ho.txt" 2>/dev/null)"
# The level's clock closed at its end: the time played is recorded.
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 1 else 1)" "$PLAYED" 2>/dev/null ||
    fail "the statistics table records no time played: ${PLAYED:-nothing}"
if [ -f "$WORK/saved_at_shop.xml" ]; then
    # The saved game is one element per variable: name, type, value.
    for pair in "LevelNumber=1" "AbsoluteLevelNumber=1" "Cash=$TOTAL" "LevelName=Kitchen"; do
        name=${pair%%=*}
        value=${pair#*=}
        grep -E "name=\"$name\"" "$WORK/saved_at_shop.xml" | grep -qE "value=\"$value\"" ||
            fail "the saved game at the shop lacks $name = $value: $(grep -E "name=\"$name\"" "$WORK/saved_at_shop.xml")"
    done
    grep -qF '<ActivePlayer name="Player 1"' "$WORK/saved_at_shop.xml" || fail "the saved game's active player is not Player 1"
else
    fail "no saved game was written by the time the shop returned"
fi
case "$HISTORY_FILES" in
*_bufet2.dat*) ;;
*) fail "no history file for bufet2 in the user folder (found: $HISTORY_FILES)" ;;
esac

[ "$FAILED" -eq 0 ] || fail_with_output
