#!/bin/sh
# Starts the game on the demo data and drives the player-profile screen by clicks alone:
#  - the demo's "Players" button shows the profile screen (its list starts empty: no players yet);
#  - the sign "New" twice creates "Player 1" and "Player 2" (the name field suggests a free name);
#  - the sign "Rename" renames the current player, "Player 2", to the suggested "Player 3";
#  - a click on the list's first row selects "Player 1" and the sign "Delete" deletes it;
#  - "Back" leaves the screen, and the demo's "Options" button shows the options screen.
# The profile screen's signs, seen before the first click on them, have their words clear of the
# cords they hang from; each option's label is beside the middle of its control.
# Each new profile runs the demo's "SetStartParameters" (no script error is logged anywhere). Then
# the saved game in the player's folder holds exactly the player "Player 3", the active one, with
# the demo's own cursor switched on.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# Window pixels from the top-left corner of the 800x600 screen (layer files count y from the
# bottom): the demo's "Players" button (x 300..499, y 500..563), the signs "New" (centre 293, 217),
# "Rename" (293, 160) and "Delete" (293, 103), the list's first row (from x 480, y 420..459), the
# profile screen's "Back" button (x 300..499, y 20..83) and the demo's "Options" (x 300..499,
# y 136..199).
NEW="293,382"
RENAME="293,439"
DELETE="293,496"
# The loading screen once loading has finished and the menu's button to the demo screens come first.
export QD_TEST_CLICK="$TO_DEMO_SCREENS;400,68;$NEW;$NEW;$RENAME;520,159;$DELETE;400,549;400,168"
# The signs at frame 11 (the profile screen came with the click at frame 9, "New" is clicked at 12);
# the options screen after the last click.
export QD_SCREENSHOTS_AT="11:$WORK/signs.png" QD_SCREENSHOT="$WORK/options.png"

start_game
wait_for_log_line "settings: deleted Player 1" || fail "the profile screen did not delete a player"
# "Back" comes three frames after "Delete": it saves the game and leaves the screen.
wait_for_log_line "Test click at 400,549" || fail "the profile screen's Back click did not come"
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the options screen"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Test click at 400,68" \
    "settings: start parameters for Player 1" \
    "settings: new player Player 1" \
    "settings: start parameters for Player 2" \
    "settings: new player Player 2" \
    "settings: renamed Player 2 to Player 3" \
    "Test click at 520,159" \
    "settings: deleted Player 1" \
    "Test click at 400,168" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
grep -F "LUA: Error" "$LOG" 2>/dev/null | sed 's/<[^>]*>//g' | head -5 | grep . && fail "log.htm has Lua errors"

# The signs' words (SIGN_LETTERS in tools/demo/make-demo-pictures) keep more than three pixels of
# wood between them and the front cords (CORD_FRONT) that end on the signs.
python3 - "$ROOT" "$WORK/signs.png" <<'PY' || FAILED=1
import sys
sys.path.insert(0, sys.argv[1] + "/tests")
from check_pixels import read_png
width, height, channels, rows = read_png(sys.argv[2])
x0, y0, x1, y1 = 236, 355, 352, 520


def near(x, y, colour, tolerance):
    return all(abs(rows[y][x * channels + i] - colour[i]) <= tolerance for i in range(3))


# A cord is a long strip four pixels wide: its pixels are the middles of solid 3 x 5 blocks of its
# colour, and their neighbours.
solid = {(x, y) for y in range(y0, y1) for x in range(x0, x1) if near(x, y, (200, 180, 120), 12)}
core = {(x, y) for x, y in solid if all((x + dx, y + dy) in solid for dx in (-1, 0, 1) for dy in (-2, -1, 0, 1, 2))}
cord = {(x + dx, y + dy) for x, y in core for dx in (-1, 0, 1) for dy in (-2, -1, 0, 1, 2)}
letters = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if near(x, y, (250, 240, 210), 25)]
touching = [(x, y) for x, y in letters if any((x + dx, y + dy) in cord for dx in range(-3, 4) for dy in range(-3, 4))]
print("signs: %d letter pixels, %d cord pixels, %d letter pixels within 3 of a cord" % (len(letters), len(cord), len(touching)))
if len(letters) < 100 or len(cord) < 100:
    sys.exit("the signs or their cords are not on the screenshot")
if touching:
    sys.exit("a sign's letter at %d,%d touches a cord" % touching[0])
PY
# Each label's ink on the middle row of its control: the check box (rows 128..159) and the slider
# tracks (rows 224..239, 294..309, 364..379).
python3 "$ROOT/tests/ink_centred.py" "$WORK/options.png" \
    "290,125,420,170=255,255,255@144:Full screen" \
    "150,210,242,260=255,255,255@232:Music" \
    "150,280,242,330=255,255,255@302:Sounds" \
    "150,350,242,400=255,255,255@372:Ambience" \
    || FAILED=1
if [ -n "${QD_KEEP_SHOTS:-}" ]; then cp "$WORK/signs.png" "$WORK/options.png" "$QD_KEEP_SHOTS"/; fi

SAVED="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/GameInfo.xml"
if [ -f "$SAVED" ]; then
    PLAYERS=$(grep -o '<Player name="[^"]*"' "$SAVED" | sed 's/<Player name="//; s/"$//' | tr '\n' ';')
    [ "$PLAYERS" = "Player 3;" ] || fail "the saved game holds the players \"$PLAYERS\", expected \"Player 3;\""
    grep -q '<ActivePlayer[^>]*>Player 3<\|<ActivePlayer[^>]*name="Player 3"' "$SAVED" \
        || fail "the saved game's active player is not Player 3"
    grep -q '<DataElem name="CustomCursor" type="bool" value="1"' "$SAVED" \
        || fail "the saved player lacks the demo's start parameter CustomCursor"
else
    fail "no saved game was written"
fi

[ "$FAILED" -eq 0 ] || { cat "$SAVED" 2>/dev/null; fail_with_output; }
