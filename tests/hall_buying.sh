#!/bin/sh
# Buying in the hall through the shop, by clicks (demo hall of tools/demo/make-hall-data under the
# shop, its panels set in by "SetShopMode" after "InitShop"):
#  - a player with the first four purchases and the clock (purchase 11, look 2) bought and 1000 in
#    cash sees the estate row of the second stage (purchases 4 to 7); a click on the rug's slot
#    (purchase 6) brings its three variants in, the second lettered with its number, and a click on it
#    buys it: the rug shows its look 2 and the clock its own (pixels
#    read back), the wave output holds the rug's "BuyKover" tone (622.3 Hz), and the saved game holds
#    the new digit and the cash less the price (35 + 17 in the catalogue, times "priceMul" 5);
#  - started again, the hall shows the same room from the saved game.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
cp "$DATA/start.lua" "$WORK/start.lua"
record_sound_to_wave

# Pixels (origin top-left) of the rug's look 2 (low in its box: the bought look is revealed from
# the bottom up) and of the clock's look 2, with the colours the tool gave them.
looks() {
    hall_look_probe 6 2 50 rug_look_2
    # The clock's pendulum hangs in the middle of its box.
    hall_look_probe 11 2 15 clock_look_2
}
check_looks() {
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$1" $(looks) || fail "$2: the room does not show the rug and the clock bought"
}

open_shop_with_cash Buyer 11110000000200000000 1000
# The clicks answer what the screen shows (tests/shop_road.py): the slot until the variants are in,
# then the second variant until it is paid for; the screenshot once the rug shows its new look.
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
start_game
drive_game 480 <<'PY'
shop = shop_road.load_tool(root, "make-shop-catalogue")
hall = shop_road.load_tool(root, "make-hall-data")
game.wait_for("First frame drawn")
# The buttons are in once the second one's middle shows its icon; a second later it rests, and it
# says which style it is: its number, shadowed in the icon's rim colour, in the icon's upper left.
bx, by = shop_road.variant_place(3, 1)
game.open_variants(2, 3, 1, shop.icon_picture(6, 1)[24][24][:3])
game.wait_frames(60)
path, picture = game.shot()
shutil.copy(path, os.path.join(work, "variants.png"))
# Inside the icon's rim (the picture is 48 square, centred on the button), only the number's shadow
# has the rim's colour: the dots that stood for the style before were light.
rim = shop.icon_picture(6, 1)[1][shop.ICON // 2][:3]
left, top = bx - shop.ICON // 2, by - shop.ICON // 2
shadow = sum(1 for y in range(top + 6, top + shop.ICON - 6) for x in range(left + 6, left + shop.ICON - 6)
             if game.near(picture, (x, y), rim, 24))
print("the second style's number: %d shadow pixels" % shadow)
if shadow < 8:
    sys.exit("the second style's button does not show its number")
if not game.pay_for_style("%d,%d" % (bx, by)):
    sys.exit("the second style was neither paid for nor priced")
x, y = hall.slot(6)
shown = game.shoot_until(lambda p: game.near(p, (x + 50, 600 - (y + 15)), hall.look_colour(6, 2), 6), "the rug's look 2")
shutil.copy(shown, os.path.join(work, "bought.png"))
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the buyer stopped: $(tail -n 1 "$WORK/player.txt")"
[ -e "$WORK/bought.png" ] && check_looks "$WORK/bought.png" "first run"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 622.3 0.3 || fail "the wave output lacks the rug's tone"
grep -qF "11110020000200000000" "$SAVED" || fail "the saved game does not hold the rug bought"
grep -E 'name="Cash"' "$SAVED" | grep -qF 'value="740"' ||
    fail "the saved cash is not 1000 less the rug's 260: $(grep -E 'name="Cash"' "$SAVED")"
[ "$FAILED" -eq 0 ] || fail_with_output

# 2: the next start shows the same room from the saved game.
restart_with_hall Shop
[ -e "$QD_SCREENSHOT" ] && check_looks "$QD_SCREENSHOT" "second run"
[ "$FAILED" -eq 0 ] || fail_with_output
