#!/bin/sh
# A purchase is in the saved game as soon as it is made, also for a player made after the hall:
#  - the hall is made first (for nobody), then a new player "Buyer"; the player's start parameters
#    give the first four purchases, the clock (purchase 11, look 2) and 1000 in cash. No "LoadHall"
#    follows, as none follows a new profile in the game. A click on the rug's slot (purchase 6)
#    brings its six variants in and a click on the second buys it;
#  - as soon as the saved game holds the purchase the game is killed (SIGKILL: no exit save), and
#    the saved game holds the new digit and the cash less the rug's 260, the other digits kept;
#  - started again, the player is "Buyer" with the purchase.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"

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
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
start_game
drive_game 300 <<'PY'
import signal
shop = shop_road.load_tool(root, "make-shop-catalogue")
saved = os.path.join(os.path.dirname(log_path), "GameInfo.xml")
game.wait_for("First frame drawn")
game.buy(2, 6, 1, shop.icon_picture(6, 1)[24][24][:3])
def bought():
    try:
        with open(saved, encoding="utf-8", errors="replace") as f:
            return "11110020000200000000" in f.read()
    except OSError:
        return False
while not bought():
    game.check_running("the purchase in the saved game")
    time.sleep(0.05)
os.kill(pid, signal.SIGKILL)
PY
DROVE=$?
wait "$PID" 2>/dev/null
[ "$DROVE" -eq 0 ] || { kill -KILL "$PID" 2>/dev/null; fail "the buyer stopped: $(tail -n 1 "$WORK/player.txt")"; }
grep -qF "11110020000200000000" "$SAVED" || fail "the saved game does not hold the rug bought"
grep -E 'name="Cash"' "$SAVED" | grep -qF 'value="740"' ||
    fail "the saved cash is not 1000 less the rug's 260: $(grep -E 'name="Cash"' "$SAVED")"
grep -qF "the active player changed since the hall was loaded" "$LOG" && fail "the hall refused to save the new player's purchase"
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: the next start continues the same player with the purchase.
rm -f "$LOG"
cp "$WORK/start.lua" "$DATA/start.lua"
export QD_TEST_LUA='5:WriteLog("restarted " .. "as " .. gameInfo:getName() .. " with " .. gameInfo:GetGardenProgress())'
start_game
wait_for_log_line "restarted as " || fail "the restarted game logged nothing"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qF "restarted as Buyer with 11110020000200000000" "$LOG" || fail "the restart lost the purchase: $(grep -o 'restarted as [^<]*' "$LOG")"
[ "$FAILED" -eq 0 ] || fail_with_output
