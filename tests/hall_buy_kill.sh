#!/bin/sh
# A purchase and its payment are on disk as soon as they are made: a kill right after buying (SIGKILL,
# so no save at exit) loses neither.
#  - a player "Buyer" with the first four purchases and the clock (purchase 11, look 2) bought and
#    1000 in cash is in the shop over the hall (as in hall_buying.sh). Clicks on the rug's slot
#    (purchase 6) until its three variants are on screen, then one on the second buys it;
#  - once the rug shows its look 2 (the purchase made, pixels read back) the saved game must hold the
#    rug's digit and the cash less the rug's 260 within a second of game time (60 frames): nothing
#    but the purchase itself saves in that time. Then the game is killed;
#  - started again on the same user folder, the game continues "Buyer" with the rug and 740 in cash
#    (logged by a script), and the hall shows the rug's look 2.
# With the argument "new_player" the hall is made first, for nobody, and "Buyer" is made after it
# from the start parameters (as a new profile is in the game, with no "LoadHall" after it): the hall
# must save the new player's purchase all the same.
set -u
GAME=$1
ROOT=$2
MODE=${3:-saved_player}
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"

RUG_BOUGHT="11110020000200000000"

# The pixel (origin top-left) of the rug's look 2, low in its box (the bought look is revealed from
# the bottom up), with the colour the tool gave it.
rug_look() {
    hall_look_probe 6 2 50 rug_look_2
}

if [ "$MODE" = new_player ]; then
    cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
local startParameters = SetStartParameters
function SetStartParameters()
    if startParameters then startParameters() end
    gameInfo:SetGardenProgress("11110000000200000000")
    gameInfo:setLocalInt("Cash", 1000)
end
gameInfo:AddNewPlayer("Buyer")
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("InitShop")
ShopSend("SetShopMode")
LUA
else
    open_shop_with_cash Buyer 11110000000200000000 1000
fi
# The clicks answer what the screen shows (tests/shop_road.py): the slot until the variants are in,
# then the second variant.
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
start_game
drive_game 480 <<PY
import signal
shop = shop_road.load_tool(root, "make-shop-catalogue")
hall = shop_road.load_tool(root, "make-hall-data")
saved = os.path.join(os.path.dirname(log_path), "GameInfo.xml")
def saved_purchase():
    try:
        with open(saved, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return False
    return "$RUG_BOUGHT" in text and re.search(r'name="Cash"[^>]*value="740"', text) is not None
game.wait_for("First frame drawn")
game.buy(2, 3, 1, shop.icon_picture(6, 1)[24][24][:3])
x, y = hall.slot(6)
game.shoot_until(lambda p: game.near(p, (x + 50, 600 - (y + 15)), hall.look_colour(6, 2), 6), "the rug's look 2")
limit = game.frame() + 60
while True:
    # The frame first, then the file: a file without the purchase read after a frame past the limit
    # was without it at that frame too, however slowly this loop runs.
    frame = game.frame()
    if saved_purchase():
        break
    game.check_running("the purchase in the saved game")
    if frame > limit:
        sys.exit("the rug is bought but the saved game lacks it or its payment 60 frames later")
    time.sleep(0.05)
os.kill(game.pid, signal.SIGKILL)
PY
DROVE=$?
# The game is gone whatever the player did (a player that stopped early leaves it running).
kill -KILL "$PID" 2>/dev/null
wait "$PID" 2>/dev/null
[ "$DROVE" -eq 0 ] || fail "the buyer stopped: $(tail -n 1 "$WORK/player.txt")"
grep -qF "$RUG_BOUGHT" "$SAVED" || fail "after the kill the saved game does not hold the rug bought"
grep -E 'name="Cash"' "$SAVED" | grep -qF 'value="740"' ||
    fail "after the kill the saved cash is not 1000 less the rug's 260: $(grep -E 'name="Cash"' "$SAVED")"
grep -qF "the active player changed since the hall was loaded" "$LOG" &&
    fail "the hall refused to save the new player's purchase"
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: started again on the same user folder: the same player, the rug and the lowered cash.
rm -f "$LOG"
cp "$WORK/start.lua" "$DATA/start.lua"
printf '\nGUI:LoadLayers("layers/hall.xml")\nScreen:pushLayer("Hall")\n' >>"$DATA/start.lua"
unset QD_TEST_CLICK_FEED
export QD_SCREENSHOT="$WORK/restored.png"
export QD_TEST_LUA='5:WriteLog("restarted as " .. gameInfo:getName() .. " with " .. gameInfo:GetGardenProgress() .. " and cash " .. gameInfo:getLocalInt("Cash", -1))'
start_game
wait_for_log_line "restarted as " || fail "the restarted game logged nothing"
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the restored hall"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qF "restarted as Buyer with $RUG_BOUGHT and cash 740" "$LOG" ||
    fail "the restart lost the purchase or its payment: $(grep -o 'restarted as [^<]*' "$LOG")"
# shellcheck disable=SC2046
[ -e "$QD_SCREENSHOT" ] && { python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" $(rug_look) ||
    fail "the restored hall does not show the rug bought"; }
[ "$FAILED" -eq 0 ] || fail_with_output
echo "PASS"
