#!/bin/sh
# Bought pieces stay bought across a restart, by mouse alone on a fresh user folder without "DevMode":
#  - a first start makes and saves the player "Owner", past his first levels (no tutorial waits)
#    with 1000 in cash; the game starts again on that saved game: the loading screen's click, the menu's "Play" and the shop's main menu's
#    "Play" open the estate, where the row's first two purchases (the furniture, 3 styles, and the
#    fireplace, 2) are bought by their slots and first variant buttons; the game ends;
#  - the game starts again on that saved game (the demo's own start script): the loading screen,
#    the menu's "Play" and the shop's main menu's "Continue" open the estate, whose row shows both
#    slots bought (their green tick, read back on screen) and the others not; a click on the first
#    slot offers nothing to buy (a variant button that came would be clicked, as a player would).
# The saved game keeps the cash the two purchases left (1000 - 100 - 200) after the second run.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cp "$DATA/start.lua" "$WORK/start.lua"
player_at_level Owner 00000000000000000000 2 2 Buffet
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:ShowHint("TrainHello")
gameInfo:ShowHint("TrainAfterFirstLevel1")
gameInfo:setLocalInt("Cash", 1000)
gameInfo:Save()
LUA
# The player is saved by a first start; the runs below start on his saved game as a player's would.
start_game
wait_for_log_line "First frame drawn" || fail "the game that makes the player did not start"
stop_game
cp "$WORK/start.lua" "$DATA/start.lua"
rm -f "$LOG"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
drive_game 600 <<'PY'
shop = shop_road.load_tool(root, "make-shop-catalogue")
game.wait_for("First frame drawn")
game.press_until("400,590", "loading: handler got StartCross")
game.wait_for("menu: handler got Layer Init")
game.press_until(shop_road.MENU_PLAY, "menu: handler got play press")
game.wait_for("shop: main menu")
game.press_until(shop_road.SHOP_MENU_PLAY, "shop: to the estate")
for slot, count in ((0, 3), (1, 2)):
    game.buy(slot, count, 0, shop.icon_picture(slot, 0)[24][24][:3])
    game.wait_frames(240)
    print("bought slot", slot)
PY
PLAYED=$?
stop_game_keeping_save "$WORK/saved_first.xml"
[ "$PLAYED" -eq 0 ] || fail "the first run's player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"
[ "$(saved_value Cash "$WORK/saved_first.xml")" = 700 ] ||
    fail "the first run's saved cash is $(saved_value Cash "$WORK/saved_first.xml"), not 1000 less 100 and 200"
case "$(saved_value GardenProgress "$WORK/saved_first.xml")" in
11*) ;;
*) fail "the first run's saved progress lacks the two purchases: $(saved_value GardenProgress "$WORK/saved_first.xml")" ;;
esac

# The second run: the saved game as the first run left it.
rm -f "$LOG"
: >"$QD_TEST_CLICK_FEED"
rm -f "$QD_TEST_CLICK_FEED.frame"
start_game
drive_game 600 <<'PY'
game.wait_for("First frame drawn")
game.press_until("400,590", "loading: handler got StartCross")
game.wait_for("menu: handler got Layer Init")
game.press_until(shop_road.MENU_PLAY, "menu: handler got play press")
game.wait_for("shop: main menu")
# The main menu's "Continue" (MainMenuPanel at (300, 160), the button at (100, 135) in it).
game.press_until("400,305", "shop: to the estate")
TICK = (60, 170, 70)


def ticks(picture):
    """Per shown estate slot, the pixels of its bought tick (40 x 40 round the slot's middle)."""
    counts = []
    for slot in range(4):
        x, y = (int(v) for v in shop_road.estate_slot(slot).split(","))
        counts.append(sum(1 for py in range(y - 20, y + 20) for px in range(x - 20, x + 20)
                          if game.near(picture, (px, py), TICK, 30)))
    return counts


row = game.shoot_until(lambda p: min(ticks(p)[:2]) >= 40, "the two bought slots' ticks")
counts = ticks(game.pixels.read_png(row))
print("tick pixels per slot:", counts)
if max(counts[2:]) > 0:
    sys.exit("a slot not bought shows a tick: %s" % counts)
# A click on the furniture's slot: nothing to buy. Should a variant button come, a player clicks it.
game.wait_taken()
game.click(shop_road.estate_slot(0))
game.wait_taken()
game.wait_frames(180)
variant = shop_road.variant_place(3, 0)
_path, picture = game.shot()
shop = shop_road.load_tool(root, "make-shop-catalogue")
if game.near(picture, variant, shop.icon_picture(0, 0)[24][24][:3], 40):
    print("the bought furniture was offered again")
    game.click("%d,%d" % variant)
    game.wait_taken()
    game.wait_frames(180)
PY
PLAYED=$?
stop_game_keeping_save "$WORK/saved.xml"
[ "$PLAYED" -eq 0 ] || fail "the second run's player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"
grep -qF "offered again" "$WORK/player.txt" && fail "a click on a bought slot offered its styles again"
[ "$(saved_value Cash)" = 700 ] || fail "the saved cash after the click on a bought slot is $(saved_value Cash), not 700"
grep -qF "ERROR" "$LOG" && fail "log.htm has error lines"

[ "$FAILED" -eq 0 ] || fail_with_output
