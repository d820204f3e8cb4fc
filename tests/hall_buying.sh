#!/bin/sh
# Buying and selling in the hall from the stand-in shop's purchase row, by clicks (demo hall of
# tools/demo/make-hall-data under the shop's strip):
#  - a player whose clock (purchase 11) is bought sells it in its design phase, then chooses the rug
#    (purchase 6), previews its looks and buys look 1: the rug shows that look and the clock its old
#    one (pixels read back), the wave output holds the rug's "BuyKover" tone (622.3 Hz), the shop
#    brings its row back after the rug's buy pause, and the saved game holds the new digits;
#  - started again, the hall shows the same room from the saved game.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"
record_sound_to_wave

# Pixels (origin top-left) of the rug's look 1 (low in its box: the bought look is revealed from
# the bottom up) and of the clock's old look, with the colours the tool gave them.
looks() {
    python3 - "$ROOT/tools/demo/make-hall-data" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
def probe(kind, variant, label):
    x, y = hall.slot(kind)
    r, g, b = hall.look_colour(kind, variant)
    print(f"{x + 50},{600 - (y + 15)}={r},{g},{b}:{label}")
probe(6, 1, "rug_look_1")
probe(11, 0, "old_clock")
PY
}
check_looks() {
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$1" $(looks) || fail "$2: the room does not show the rug bought and the clock sold"
}

# Buttons of the shop's strip (window pixels): previous and next purchase, look, buy, sell; and a
# spot on the strip that takes clicks without acting (the wait for the rug to appear).
PREV=50,36
NEXT=240,36
LOOK=330,36
BUY=420,36
SELL=510,36
IDLE=600,10

cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Buyer")
gameInfo:setActivePlayer("Buyer")
gameInfo:SetGardenProgress("00000000000100000000")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
CLICKS="$IDLE$(repeat_click "$NEXT" 11);$SELL$(repeat_click "$PREV" 5)$(repeat_click "$LOOK" 4);$BUY$(repeat_click "$IDLE" 40)"
export QD_TEST_CLICK="$CLICKS"
export QD_SCREENSHOT="$WORK/bought.png"
start_game
wait_for_files 180 "$QD_SCREENSHOT" || fail "no screenshot of the hall after buying"
wait_for_log_line "shop: row back" || fail "the shop's row did not come back after the purchase"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# The walk to the rug passes it on the way to the clock: the looks are the first mark after the sale.
check_log_order "shop: SetActivePurchase 11" "shop: Sell" "shop: SaveHall" "shop: ChangeTexOfPurchase 0" \
    "shop: ChangeTexOfPurchase 1" "shop: Buy 0" "Shop: BackUpPanel 1" \
    "shop: row back"
[ -e "$QD_SCREENSHOT" ] && check_looks "$QD_SCREENSHOT" "first run"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 622.3 0.3 || fail "the wave output lacks the rug's tone"
grep -qF "00000010000000000000" "$SAVED" || fail "the saved game does not hold the rug bought and the clock sold"
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: the next start shows the same room from the saved game.
restart_with_hall Shop
[ -e "$QD_SCREENSHOT" ] && check_looks "$QD_SCREENSHOT" "second run"
[ "$FAILED" -eq 0 ] || fail_with_output
