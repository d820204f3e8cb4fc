#!/bin/sh
# The shop's main menu as a new player meets it, by clicks alone ("DevMode" off, a fresh user
# folder): the loading screen's click and the first menu's "Play" bring the main menu's panel and
# the players' panel in; each shows its caption, "Main menu" and "Players", in the cream caption
# ink over the panel (the captions once had no font and drew nothing: two empty boxes over the
# buttons). The players' panel's button opens the "Players" screen, whose "Back" gives the main
# menu back. With QD_KEEP_SHOTS set to a folder, the screenshots are kept there.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
drive_game 600 <<'PY'
shop = shop_road.load_tool(root, "make-shop-catalogue")
keep = os.environ.get("QD_KEEP_SHOTS")
# The caption ink of texts/shop.xml ("ShopMainMenuTitle", "ShopUsersTitle").
INK = (0xff, 0xf0, 0xc8)
# Window pixels (origin top-left) of the panels at rest (tools/demo/make-shop-catalogue, y up): the
# main menu's panel (200 x 240 at 300, 160) hangs its caption from (400, 388), above its "Play"
# (from window y 232 down); the players' panel (240 x 120 at 20, 440) hangs its caption from
# (140, 548), above its button (140, 480; from window y 102 down).
MAIN_CAPTION = (330, 208, 470, 231)
USERS_CAPTION = (70, 48, 210, 98)
USERS_BUTTON = "140,120"
PLAYERS_BACK = "400,548"


def keep_shot(path, name):
    if keep:
        shutil.copy(path, os.path.join(keep, name + ".png"))


def ink(picture, box):
    width, height, channels, rows = picture
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if sum(abs(rows[y][x * channels + c] - INK[c]) for c in range(3)) < 60)


def main_menu_at_rest(picture):
    # The "Play" button's fill shows where the panel rests, and the players' panel's fill at its
    # right end.
    return game.near(picture, (360, 250), shop.BUTTON_LOOKS[0][1], 12) and \
        game.near(picture, (250, 150), shop.PANEL_FILL, 12)


game.wait_for("First frame drawn")
game.press_until("400,590", "loading: handler got StartCross")
game.wait_for("menu: handler got Layer Init")
game.press_until(shop_road.MENU_PLAY, "menu: handler got play press")
game.wait_for("shop: main menu")
path = game.shoot_until(main_menu_at_rest, "the main menu's and the players' panels at rest")
game.wait_frames(30)
path, picture = game.shot()
keep_shot(path, "shop_main_menu")
main, users = ink(picture, MAIN_CAPTION), ink(picture, USERS_CAPTION)
print("caption ink: main menu %d, players %d" % (main, users))
if main < 40 or users < 30:
    sys.exit("a panel's caption is not drawn (ink: main menu %d, players %d)" % (main, users))

# The "Players" screen: its green background fills the screen's corner.
PLAYERS_BACKGROUND = (40, 60, 50)
game.press_until(USERS_BUTTON, "shop: ChangeUser opens PlayersScreen")
path = game.shoot_until(lambda p: game.near(p, (10, 10), PLAYERS_BACKGROUND, 4), "the Players screen")
game.wait_frames(30)
path, _ = game.shot()
keep_shot(path, "players_screen")
path = game.shoot_until(main_menu_at_rest, "the main menu again", act=lambda: game.click(PLAYERS_BACK))
keep_shot(path, "shop_main_menu_again")
print("the players' screen came and went")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
grep -qF "ERROR" "$LOG" && fail "log.htm has error lines"

[ "$FAILED" -eq 0 ] || fail_with_output
