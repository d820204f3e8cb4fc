#!/bin/sh
# The shop's developer sale in the real game ("DevMode"): a player with the first four purchases
# bought and 1000 in cash is in the shop over the hall. A click on the first slot of the estate
# row and one on its second variant buy purchase 4 (look 2), which the hall must have taken; the
# typed "-" comes at once, while the bought variant still flies off, and sells the last purchase
# bought, that same one. The game ends (saving) with its digit of the saved progress 0 again, the
# older purchases kept; started again on that saved game, the hall keeps it sold.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"

printf 'gameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
open_shop_with_cash Seller 11110000000000000000 1000
# The clicks answer what the screen shows (tests/shop_road.py); only "keys" starts the typed "-".
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
export QD_TEST_KEYS="1000000:=-"
: >"$QD_TEST_CLICK_FEED"
start_game
drive_game 480 <<'PY'
shop = shop_road.load_tool(root, "make-shop-catalogue")
game.wait_for("First frame drawn")
game.buy(0, 3, 1, shop.icon_picture(4, 1)[24][24][:3])
game.feed("keys")
game.wait_for("Shop: KeyPress 45")
game.wait_for("message [Sell]")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the buyer stopped: $(tail -n 1 "$WORK/player.txt")"
# The hall made the purchase (it hands the shop "BackUpPanel" once it has bought) before the key
# came: without it the sale below would prove nothing.
check_log_order "Shop: BackUpPanel" "Test key =-" "Shop: KeyPress 45" "Application shutdown!"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "a script failed"
PROGRESS=$(grep -oE '"[0-9]{20}"' "$SAVED" | head -n 1)
[ "$PROGRESS" = '"11110000000000000000"' ] || fail "after the sale the saved progress is $PROGRESS"
[ "$FAILED" -eq 0 ] || fail_with_output

# Started again: the saved game is loaded and saved once more at the end, the purchase still sold.
rm -f "$LOG"
cp "$WORK/start.lua" "$DATA/start.lua"
printf '\ngameInfo:setActivePlayer("Seller")\nGUI:LoadLayers("layers/hall.xml")\nGUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))\nScreen:pushLayer("Hall")\n' >>"$DATA/start.lua"
unset QD_TEST_KEYS QD_TEST_CLICK_FEED
export QD_TEST_LUA='30:WriteLog("sale: restarted")'
start_game
wait_for_log_line "sale: restarted" || fail "the game did not restart"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
PROGRESS=$(grep -oE '"[0-9]{20}"' "$SAVED" | head -n 1)
[ "$PROGRESS" = '"11110000000000000000"' ] || fail "after a restart the saved progress is $PROGRESS"

[ "$FAILED" -eq 0 ] || fail_with_output
echo "PASS"
