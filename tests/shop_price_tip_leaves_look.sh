#!/bin/sh
# The price tip of a hovered style leaves the look it previews in sight, by mouse (demo hall of
# tools/demo/make-hall-data under the shop, a player with the first twelve purchases bought and 1000
# in cash, without "DevMode"):
#  - a click on the sculpture's estate slot (purchase 13, its box in the middle of the room, above
#    the style buttons' row) brings its style buttons in, and the mouse rests on the second;
#  - the tip shows (its cream frame is on the screen) and the hall previews the style's look in the
#    purchase's box: one colour, the look's (brightened while previewed), fills most of the box, and
#    none of the tip's cream is in it (the tip stood over the box's lower part).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_shop_with_cash Chooser 11111111111100000000 1000
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
start_game
drive_game 480 <<'PY'
import collections
shop = shop_road.load_tool(root, "make-shop-catalogue")
hall = shop_road.load_tool(root, "make-hall-data")
# The tip's cream (tools/demo/make-shop-catalogue "HintMarket").
TIP = (250, 240, 205)
game.wait_for("First frame drawn")
slot, purchase = 1, 13
count = shop.PURCHASES[purchase][2]
bx, by = shop_road.variant_place(count, 1)
game.open_variants(slot, count, 1, shop.icon_picture(purchase, 1)[24][24][:3])
game.wait_taken()
game.feed("move:%d,%d" % (bx, by))
game.wait_for("Test move to %d,%d" % (bx, by))
x, y = hall.slot(purchase)
box = [(px, 600 - py) for px in range(x + 10, x + hall.BOX_W - 10, 4) for py in range(y + 10, y + hall.BOX_H - 10, 4)]
def shown(picture):
    tip = sum(1 for px in range(0, 800, 4) for py in range(0, 600, 4) if game.near(picture, (px, py), TIP, 6))
    return tip > 100
game.shoot_until(shown, "the price tip of %s's second style" % shop.PURCHASES[purchase][0])
game.wait_frames(60)
path, picture = game.shot()
shutil.copy(path, os.path.join(work, "tip%d.png" % purchase))
# The look: the box's commonest colour (a bird may fly over a point or two).
width, height, channels, rows = picture
colours = collections.Counter(tuple(v // 8 * 8 for v in rows[py][px * channels:px * channels + 3]) for px, py in box)
look = colours.most_common(1)[0][0]
seen = sum(1 for point in box if game.near(picture, point, look, 24))
covered = sum(1 for point in box if game.near(picture, point, TIP, 6))
print("purchase %d: %d of %d points of its box show the look, %d the tip" % (purchase, seen, len(box), covered))
if seen * 10 < len(box) * 8 or covered or all(abs(a - b) <= 12 for a, b in zip(look, TIP)):
    sys.exit("the tip hides the look of purchase %d (%d of %d points seen, %d covered)"
             % (purchase, seen, len(box), covered))
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the chooser stopped: $(tail -n 1 "$WORK/player.txt")"
[ "$FAILED" -eq 0 ] || fail_with_output
