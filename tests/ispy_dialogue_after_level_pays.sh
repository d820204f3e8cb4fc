#!/bin/sh
# A level with a dialogue after it (the greenhouse, "dialog2" "GreenhouseAfter") pays the player, by
# mouse alone on a fresh user folder without "DevMode":
#  - before the start, the player "Gardener" is made at his third level with the greenhouse next, its
#    thermometer tutorial seen and 1000 in cash; nothing is sent to the game after the start;
#  - the loading screen's click, the menu's "Play", the shop's main menu and the estate's "Play" open
#    the level "greenX", its start button begins it; each order is clicked where the level's probes
#    put its objects, then the desk's money spots;
#  - the last customer served ends the level; the dialogue after it takes the statistics screen's
#    place, and clicks on the desk move it on until the shop returns.
# The saved game then holds the level's money ("MoneyInLevel", above 0) added to the 1000.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_at_level Gardener 10000000000000000000 2 2 Greenhouse
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:ShowHint("TrainISpyTermo1")
gameInfo:setLocalInt("Cash", 1000)
gameInfo:Save()
LUA
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
drive_game 780 <<'PY'
game.play_level_by_mouse(os.path.join(work, "gamedata"), level="greenX")
game.wait_for("shop: back from the level")
print("back in the shop")
PY
PLAYED=$?
stop_game_keeping_save "$WORK/saved.xml"
[ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"

check_log_order \
    "ISpy-level started: greenX" \
    "ispy: level begins" \
    "ISpy-level ends" \
    "ispy: level over" \
    "shop: back from the level, cash " \
    "Application shutdown!"
ORDERS=$(grep -oE "Level greenX: [0-9]+ objects, [0-9]+ orders" "$LOG" | grep -oE "[0-9]+ orders" | grep -oE "[0-9]+")
grep -qx "orders served: ${ORDERS:-none}" "$WORK/player.txt" ||
    fail "the level's ${ORDERS:-unknown number of} orders were not all served"
MONEY=$(saved_value MoneyInLevel)
CASH=$(saved_value Cash)
[ -n "$MONEY" ] && [ "$MONEY" -gt 0 ] || fail "the saved game has no money of the level: MoneyInLevel ${MONEY:-missing}"
[ -n "$CASH" ] && [ "$CASH" -eq $((1000 + ${MONEY:-0})) ] ||
    fail "the saved cash ${CASH:-missing} is not 1000 and the level's ${MONEY:-missing}"
for text in "Developer find" "Test key" "Mouse blocked" "ERROR"; do
    grep -qF "$text" "$LOG" 2>/dev/null && fail "log.htm has \"$text\""
done

[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
