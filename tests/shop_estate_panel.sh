#!/bin/sh
# The shop over the hall (demo data, the estate's panels set to start in, as the shop's start will
# bring them): a series of screenshots, one of which shows the screen's frame, the money panel and
# the estate row with the four slots of purchases 0 to 3 and their prices; a script's "GetPrice" 1
# is purchase 0's cheapest price (the furniture's 20 times "priceMul" 5).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

sed -i -E 's/<(ShopPanel|ShopPanelLeft|ShopPanelRight|MoneyPanel|MenuPanel) time="([0-9.]+)" state="out">/<\1 time="\2" state="in">/' \
    "$DATA/Shop_Settings.xml"
cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Shopper")
gameInfo:setActivePlayer("Shopper")
gameInfo:setLocalInt("Cash", 4321)
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
SHOTS=""
for frame in 20 40 60 90 120; do
    SHOTS="$SHOTS${SHOTS:+;}$frame:$WORK/shot$frame.png"
done
export QD_SCREENSHOTS_AT="$SHOTS"
export QD_TEST_LUA='10:WriteLog("test: price " .. GetPrice(1) .. ", past the end " .. GetPrice(99))'
start_game
wait_for_files 240 "$WORK/shot120.png" || fail "no screenshots of the shop"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# The frame's sides, the money panel's coin, the four cells of the estate row (y 557: 43 above the
# bottom) and the icons of purchases 0 and 2 (1 and 3 have no third variant to show). The butler may
# hold the shop's panels back while he is busy: one screenshot of the series is enough.
probes() {
    python3 - "$ROOT/tools/demo/make-shop-catalogue" <<'PY'
import importlib.machinery, sys
shop = importlib.machinery.SourceFileLoader("shop", sys.argv[1]).load_module()
frame = "%d,%d,%d" % shop.PANEL_FILL
print(f"2,300={frame}:frame_left 797,300={frame}:frame_right 63,14=240,190,40~20:money_coin")
for i in range(4):
    print(f"{160 + i * 92 + 79 - 35},557=236,222,186:cell_{i}")
for i in (0, 2):
    r, g, b, _ = shop.icon_picture(i, 2)[24][24]
    print(f"{160 + i * 92 + 79},557={r},{g},{b}~40:icon_{i}")
PY
}
SHOWN=""
for frame in 20 40 60 90 120; do
    # shellcheck disable=SC2046
    if [ -e "$WORK/shot$frame.png" ] && python3 "$ROOT/tests/check_pixels.py" "$WORK/shot$frame.png" $(probes) >"$WORK/check$frame.txt"; then
        SHOWN=$frame
        break
    fi
done
[ -n "$SHOWN" ] || { cat "$WORK/check120.txt"; fail "no screenshot shows the frame, the money and the four slots"; }
grep -qF "test: price 100, past the end 0" "$LOG" || fail "the script's GetPrice 1 is not purchase 0's cheapest price"
[ "$FAILED" -eq 0 ] || fail_with_output
