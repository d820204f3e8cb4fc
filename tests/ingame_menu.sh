#!/bin/sh
# The in-game menu and the pause, by mouse alone, on the road of a player with two levels behind him
# (the estate's welcome seen):
#  - the estate's "Menu" (the money panel, right of "Look") opens the in-game menu over the estate:
#    its board is on screen; "Options" shows the options screen, whose "Back" returns to the menu,
#    and "Continue" gives the estate back; "Menu" again and "Main menu" show the shop's main menu,
#    whose "Play" leads to the estate again;
#  - in the level, the panel's pause button (two bars) shows the pause screen over the level: the
#    level's clock stands still under it (the game runs five times as fast, so that three seconds of
#    frames turn the clock's hand visibly), and its "Continue" gives the level back, whose clock
#    then turns again; the menu button (three bars) opens the in-game menu, the
#    level still running under it until "Main menu" is clicked: then the level ends as lost (its
#    variant is kept for the next level), the shop's main menu comes, and its "Exit" ends the game with status 0.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_at_level Menus 10000000000000000000 2 2 Buffet
printf 'gameInfo:ShowHint("TrainHello")\ngameInfo:Save()\n' >>"$DATA/start.lua"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt" QD_TEST_TIME_FACTOR=5
: >"$QD_TEST_CLICK_FEED"

start_game
drive_game 800 <<'PY'
# Window pixels from the top-left (layer files count y from the bottom of the 800 x 600 screen):
# the estate's "Menu" (the money panel's button at logical 325, 570); the in-game menu's buttons
# (200 x 64 from logical x 300, at y 300, 220 and 140) and the board's fill at logical 265, 300;
# the options screen's "Back"; the level panel's pause and menu buttons (logical 723 and 675, 16);
# the pause screen's "Continue" (from logical 300, 200); the shop's main menu's "Exit".
ESTATE_MENU, CONTINUE, OPTIONS, MAIN_MENU = "325,30", "400,268", "400,348", "400,428"
OPTIONS_BACK, PAUSE, LEVEL_MENU, PAUSE_CONTINUE = "400,508", "723,584", "675,584", "400,368"
SHOP_MENU_EXIT = "400,360"
BOARD, BOARD_FILL = (265, 300), (70, 45, 25)


def board_shown(name):
    path = game.shoot_until(lambda p: game.near(p, BOARD, BOARD_FILL, 6), "the menu's board " + name)
    shutil.copy(path, os.path.join(work, name + ".png"))


game.wait_for("First frame drawn")
game.press_until("400,590", "loading: handler got StartCross")
game.wait_for("menu: handler got Layer Init")
game.press_until(shop_road.MENU_PLAY, "menu: handler got play press")
game.wait_for("shop: main menu")
game.press_until(shop_road.SHOP_MENU_PLAY, "shop: to the estate")

# 1. The estate's menu: options and back, continue; then the main menu and back to the estate.
game.press_until(ESTATE_MENU, "menu: in-game menu over the estate")
board_shown("estate_menu")
game.press_until(OPTIONS, "settings: options shown")
game.click(OPTIONS_BACK)
game.wait_taken()
game.press_until(CONTINUE, "menu: continue the estate")
game.press_until(ESTATE_MENU, "menu: in-game menu over the estate", 2)
game.press_until(MAIN_MENU, "menu: main menu from the estate")
game.press_until(shop_road.SHOP_MENU_PLAY, "shop: to the estate", 2)
print("the estate's menu")

# 2. The level: the pause, then the menu's way to the main menu.
game.press_until(shop_road.ESTATE_PLAY, "shop: next level")
game.wait_for("ispy: level started")
game.press_until(shop_road.LEVEL_START, "ispy: level begins")
game.press_until(PAUSE, "menu: paused the level")
board_shown("level_pause")
# The clock, three seconds apart while paused and then while running again.
for name in ("paused1", "paused2"):
    shutil.copy(game.shot()[0], os.path.join(work, name + ".png"))
    game.wait_frames(180)
game.press_until(PAUSE_CONTINUE, "menu: continue the level")
for name in ("running1", "running2"):
    shutil.copy(game.shot()[0], os.path.join(work, name + ".png"))
    game.wait_frames(180)
game.press_until(LEVEL_MENU, "menu: in-game menu over the level")
board_shown("level_menu")
game.press_until(MAIN_MENU, "menu: main menu from the level")
game.wait_for("ispy: left for the main menu")
print("the level's menu")

# 3. The shop's main menu ends the game.
game.press_until(SHOP_MENU_EXIT, "shop: exit")
print("exit")
PY
DROVE=$?
stop_game
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    "menu: in-game menu over the estate" \
    "settings: options shown" \
    "menu: continue the estate" \
    "menu: main menu from the estate" \
    "shop: next level" \
    "ispy: level begins" \
    "menu: paused the level" \
    "menu: continue the level" \
    "menu: in-game menu over the level" \
    "menu: main menu from the level" \
    "The lost level's variant Buffet comes again" \
    "ispy: level over, next Buffet" \
    "ispy: left for the main menu" \
    "shop: exit" \
    "Application shutdown!"
# The level's clock (window pixels round its face, left of the scene).
CLOCK="18,130,78,190"
if [ -e "$WORK/running2.png" ]; then
    python3 "$ROOT/tests/region_changed.py" "$WORK/paused1.png" "$WORK/paused2.png" "$CLOCK" "clock" &&
        fail "the level's clock went on under the pause screen"
    python3 "$ROOT/tests/region_changed.py" "$WORK/running1.png" "$WORK/running2.png" "$CLOCK" "clock" ||
        fail "the level's clock stood still after Continue"
fi
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
grep -F "LUA: Error" "$LOG" 2>/dev/null | sed 's/<[^>]*>//g' | head -5 | grep . && fail "log.htm has Lua errors"
if [ -n "${QD_KEEP_SHOTS:-}" ]; then cp "$WORK"/estate_menu.png "$WORK"/level_pause.png "$WORK"/level_menu.png "$QD_KEEP_SHOTS"/ 2>/dev/null; fi

[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
