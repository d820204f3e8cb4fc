#!/bin/sh
# The shop over the hall (demo data, the estate's panels set to start in, as the shop's start will
# bring them): a series of screenshots, one of which shows the screen's frame, the money panel and
# the estate row with the four slots of purchases 0 to 3 and their prices; a script's "GetPrice" 1
# is purchase 0's cheapest price (the furniture's 20 times "priceMul" 5).
# Then the mouse rests on the second slot (the fireplace): its tip's price line is in the dark ink
# of a price the player cannot pay (the counter shows no cash without the shop's start) on the tip's
# cream, which reaches past both ends of the line. Last, a cash of five digits reads whole, right of
# the panel's coin.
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
MOVES="331,557"
for _ in $(seq 151 290); do MOVES="$MOVES;331,557"; done
export QD_TEST_MOVES="150:$MOVES"
export QD_SCREENSHOTS_AT="$SHOTS;280:$WORK/slot_tip.png;300:$WORK/cash.png"
# After the tip, a cash of five digits, shown at once (a new game's "ClearShop" shows the cash as it is).
export QD_TEST_LUA='10:WriteLog("test: price " .. GetPrice(1) .. ", past the end " .. GetPrice(99))|290:gameInfo:setLocalInt("Cash", 10586) ShopSend("ClearShop")'
start_game
wait_for_files 400 "$WORK/shot120.png" "$WORK/slot_tip.png" "$WORK/cash.png" || fail "no screenshots of the shop"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
# The frame's sides, the money panel's coin, the four cells of the estate row (y 557: 43 above the
# bottom) and their icons: each purchase's third style, or its last when it has fewer (the fireplace
# has two, the kennel one: their cells were empty). The butler may hold the shop's panels back while
# he is busy: one screenshot of the series is enough.
probes() {
    python3 - "$ROOT/tools/demo/make-shop-catalogue" <<'PY'
import importlib.machinery, sys
shop = importlib.machinery.SourceFileLoader("shop", sys.argv[1]).load_module()
frame = "%d,%d,%d" % shop.PANEL_FILL
print(f"2,300={frame}:frame_left 797,300={frame}:frame_right 26,24=240,190,40~20:money_coin")
for i in range(4):
    print(f"{160 + i * 92 + 79 - 35},557=236,222,186:cell_{i}")
for i in range(4):
    r, g, b, _ = shop.icon_picture(i, min(2, shop.variant_count(shop.PURCHASES[i][2], False) - 1))[24][24]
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
# The fireplace's price line ("$200 - $300", centred on the slot at x 331, y 468) in the catalogue
# tool's ink and font.
tip_probes() {
    python3 - "$ROOT/tools/demo/make-shop-catalogue" <<'PY'
import importlib.machinery, sys
shop = importlib.machinery.SourceFileLoader("shop", sys.argv[1]).load_module()
ink = "%d,%d,%d" % tuple(int(shop.NO_MONEY_INK[i:i + 2], 16) for i in (1, 3, 5))
half = shop.pictures.Font(shop.PRICE_FONT).width(shop.price_range_text(40, 2)) // 2 + 6
print(f"270,458,392,480={ink}:slot_price_ink {331 - half},468=250,240,205~6:tip_left_of_price "
      f"{331 + half},468=250,240,205~6:tip_right_of_price")
PY
}
# shellcheck disable=SC2046
python3 "$ROOT/tests/check_pixels.py" "$WORK/slot_tip.png" $(tip_probes) >"$WORK/slot_tip.txt" ||
    { cat "$WORK/slot_tip.txt"; fail "the slot's tip does not show its price line in dark ink, inside it"; }
# The five-digit cash reads whole in the money panel, every letter of it right of its coin.
python3 "$ROOT/tests/find_text.py" "$WORK/cash.png" "$ROOT/data/fonts/stat_text" 0,0,165,50 255,255,255 '$10586' ||
    fail "the money panel does not show \$10586"
python3 - "$ROOT/tests" "$WORK/cash.png" <<'PY' || fail "the cash starts over its coin"
import sys
sys.path.insert(0, sys.argv[1])
from check_pixels import read_png
width, height, channels, rows = read_png(sys.argv[2])
def columns(colour, tolerance):
    return [x for y in range(0, 50) for x in range(0, 165)
            if all(abs(rows[y][x * channels + k] - colour[k]) <= tolerance for k in range(3))]
# The coin is 24 pixels wide (make-shop-catalogue): letters drawn over its right part hide it there.
coin, ink = columns((240, 190, 40), 30), columns((255, 255, 255), 40)
print("coin from x %s, amount from x %s" % (min(coin, default=None), min(ink, default=None)))
sys.exit(0 if coin and ink and min(coin) + 24 <= min(ink) else 1)
PY
[ -n "${QD_KEEP_SHOTS:-}" ] && cp "$WORK"/*.png "$QD_KEEP_SHOTS"/
[ "$FAILED" -eq 0 ] || fail_with_output
