#!/bin/sh
# A new player's estate tutorial, on a fresh user folder with "DevMode" (for the level's serving "+"):
#  - the loading screen's click, the menu's "Play" (it makes "Player 1") and the shop's main menu's
#    "Play": the estate's first visit shows the step "TrainHello3", Mirra's speech window read back
#    from screenshots taken until it has come in; a click anywhere continues to "TrainHello4", whose
#    button is the estate's "Play";
#  - the first level shows its own step "TrainISpyHello1" (its step file "Tutorial_HO.xml"); the
#    typed "+" serves the customers and clicks on the seats collect their money;
#  - back in the shop "TrainAfterFirstLevel1" shows the money the level earned where its text has
#    the variable "MONEY" (read back: the digits drawn in the text's font and colour);
#  - the saved game's shown hints hold the shop's task "TrainHello".
# QD_KEEP_SHOTS names a folder to keep the screenshots in.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
serve_level_by_keys

start_game
drive_game 780 <<'PY'
pixels = os.path.join(root, "tests", "check_pixels.py")
find_text = os.path.join(root, "tests", "find_text.py")
ARIAL = os.path.join(root, "data", "fonts", "arial")
INK = "58,42,26"  # the tutorial texts' colour (data/texts/tutorial.xml)


def speech_window(x, y):
    """True for a screenshot with the speech window of a step at (x, y) facing right (y up, 600
    high): the bubble's fill right of the avatar and Mirra's coat in her frame left of it."""
    left, top = x + 100, 600 - y - 130
    return lambda path: subprocess.call(
        [sys.executable, pixels, path, "%d,%d,%d,%d=252,246,222~4:bubble" % (left, top, left + 100, top + 70),
         "%d,%d,%d,%d=150,40,70~12:coat" % (x - 50, top, x + 60, top + 120)],
        stdout=subprocess.DEVNULL) == 0


def shot_until(shows, what):
    """Screenshots until shows(path) holds; the path of the first that does."""
    while True:
        game.check_running(what)
        path, _ = game.shot()
        if shows(path):
            return path
        game.poll()


game.wait_for("First frame drawn")
game.press_until("400,590", "loading: handler got StartCross")
game.wait_for("menu: handler got Layer Init")
game.press_until(shop_road.MENU_PLAY, "menu: handler got play press")
game.wait_for("shop: main menu")
game.press_until(shop_road.SHOP_MENU_PLAY, "shop: to the estate")
game.wait_for("Tutorial: step TrainHello3 shown")
shutil.copy(shot_until(speech_window(200, 330), "the speech window of TrainHello3"), os.path.join(work, "hello3.png"))
print("TrainHello3 shown")
game.press_until("400,300", "Tutorial: step TrainHello4 shown", retry=3.0)
print("TrainHello4 shown")
game.press_until(shop_road.ESTATE_PLAY, "shop: next level")
game.wait_for("ispy: level started")
game.press_until(shop_road.LEVEL_START, "ispy: level begins")
game.feed("keys until ISpy-level ends")
game.play_level_by_keys()
game.wait_for("shop: back from the level, cash ")
earned = re.search(r"shop: back from the level, cash (\d+)", game.log).group(1)
print("earned", earned)
game.newspaper_after_level()
game.wait_for("Tutorial: step TrainAfterFirstLevel1 shown")
# The text inside the window's frame (window pixels 330..615, 143..262 for the step at (200, 330)):
# "... earned you $<money>." in place of "$#MONEY#.".
money = lambda path: subprocess.call([sys.executable, find_text, path, ARIAL, "336,148,608,256", INK,
                                      "$" + earned + "."]) == 0
shutil.copy(shot_until(lambda p: speech_window(200, 330)(p) and money(p), "the earned money in TrainAfterFirstLevel1"),
            os.path.join(work, "after_level.png"))
print("TrainAfterFirstLevel1 shows", earned)
PY
DROVE=$?
stop_game
[ -n "${QD_KEEP_SHOTS:-}" ] && cp "$WORK"/*.png "$QD_KEEP_SHOTS"/
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"

check_log_order \
    "menu: new player Player 1" \
    "shop: to the estate" \
    "Tutorial: step TrainHello3 shown" \
    "Tutorial: step TrainHello4 shown" \
    "shop: next level" \
    "Tutorial: done after TrainHello4" \
    "ISpy-level started: bufet2" \
    "Tutorial: step TrainISpyHello1 shown" \
    "ISpy-level ends" \
    "shop: back from the level, cash " \
    "Tutorial: step TrainAfterFirstLevel1 shown" \
    "Application shutdown!"
# Shown hints are one "Hint" element each in the player's saved game.
grep -qE '<Hint[^>]*"TrainHello"' "$SAVED" 2>/dev/null ||
    fail "the saved game's shown hints lack TrainHello: $(grep -oE '<Hint[^>]*>' "$SAVED" 2>/dev/null | head -5)"

[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
