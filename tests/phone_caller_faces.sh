#!/bin/sh
# A caller on the butler's phone shows his own face: after the seventh level the collector phones
# (the shop's story "PhoneCollector", as the demo's story runs it), and while his first phrase shows,
# the caller's window (layers/dialogs.xml "DialogCollector", its avatar right of the window at
# (590, 150), y up) shows the collector's coat and his top hat round the avatar, and none of Mirra's
# coat (tools/demo/make-shell-pictures), whose face the collector's lines once showed.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_shop_over_hall Listener
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
export QD_TEST_LUA="30:$(story_told_before 7)gameInfo:setLocalInt(\"AbsoluteLevelNumber\", 7) ShopAfterLevel()"
start_game
drive_game 300 <<'PY'
import importlib.machinery
shell = importlib.machinery.SourceFileLoader(
    "shell", os.path.join(root, "tools", "demo", "make-shell-pictures")).load_module()
game.wait_for("StartPhone PhoneCollector")
game.wait_for("Dialogue started: PhoneCollector")
# The avatar's ring is centred 88 units right of and above the window's position: window pixels
# (678, 362); the head and the body fill its middle.
BOX = (600, 284, 756, 440)

def count(picture, colour):
    width, height, channels, rows = picture
    return sum(1 for y in range(BOX[1], BOX[3]) for x in range(BOX[0], BOX[2])
               if all(abs(a - b) <= 12 for a, b in zip(rows[y][x * channels:x * channels + 3], colour)))

collector = shell.CALLERS["Collector"]["coat"]
mirra = shell.TRAIN_HEADS["Mirra"]["coat"]
hat = (25, 25, 30)
shown = game.shoot_until(lambda p: count(p, collector) >= 200 and count(p, hat) >= 100, "the collector's face")
shutil.copy(shown, os.path.join(work, "collector_call.png"))
picture = game.pixels.read_png(shown)
print("collector's coat %d, his hat %d, Mirra's coat %d" % (count(picture, collector), count(picture, hat),
                                                            count(picture, mirra)))
if count(picture, mirra) > 10:
    sys.exit("Mirra's coat shows on the collector's line")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the caller's face: $(tail -n 1 "$WORK/player.txt")"
grep -qF "ERROR" "$LOG" && { grep -F "ERROR" "$LOG" | head -5; fail "log.htm has error lines"; }
[ "$FAILED" -eq 0 ] || fail_with_output
