#!/bin/sh
# The path-map editor in the real game's hall, with "DevMode" and a developer data folder beside
# the copy of data/:
#  - the key "s" lays the hall's path map over the room: the editor's panel in its green at the
#    bottom left, the walkable cells' lines in white (nobody's cells);
#  - a right click turns the brush to 1 and a left drag paints the cells it passes (their lines
#    blue);
#  - "a" writes "Hall_PathMap.xml" into the developer folder, with those cells marked, and leaves
#    the copy of data/ as it was;
#  - painted over with brush 0 (three more right clicks, presses on the same points), the cells
#    are white again until "l" reloads the map from the developer folder: blue again, and logged;
#  - "s" again hides the grid and the panel.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

DEV="$WORK/devdata"
sed -i "s|devDataFolder=\"[^\"]*\"|devDataFolder=\"$DEV\"|" "$DATA/Settings.xml"
printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
# The dog would walk over the pixels read back; the butler hides while the editor is on.
sed -i '/type="Dog"/d' "$DATA/Hall_Purchases.xml"
open_hall_with_progress "00000000000000000000"

# The painted stroke, in window pixels, across the butler's floor in the room's middle (the strip
# between the rows of boxes: the cells around it are the dog's).
STROKE="300,395;320,395;340,395;360,395;380,395;400,395;420,395;440,395;460,395;480,395"
PRESSES=""
for point in $(echo "$STROKE" | tr ';' ' '); do
    PRESSES="$PRESSES;L+$point;L-$point"
done
# The hall's own handler forwards a key to its objects (the butler among them) as a typed key does.
KEY='GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("KeyPress", "%d"))'
export QD_SCREENSHOTS_AT="25:$WORK/before.png;45:$WORK/grid.png;75:$WORK/painted.png;115:$WORK/repainted.png;125:$WORK/reloaded.png;135:$WORK/hidden.png"
export QD_TEST_KEYS="30:=s"
# Frame 50: the right click (brush 1); 55 to 65: the drag; from 80: three right clicks (brush 2, 3,
# 0), then a press on every point of the stroke. Right clicks on the empty floor below it.
RIGHT="R+260,470;R-260,470"
export QD_TEST_BUTTONS="50:$RIGHT$(printf ';%.0s' $(seq 1 29))$RIGHT;$RIGHT;$RIGHT$PRESSES"
export QD_TEST_DRAG="55:$STROKE"
export QD_TEST_LUA="$(printf "70:$KEY|120:$KEY|130:$KEY" 97 108 115)"
start_game
# A loaded machine takes minutes to its first frame; the frames counted from there take minutes more.
wait_for_log_line "First frame drawn" || fail "the game drew no frame"
wait_for_files 300 "$WORK/hidden.png" || fail "no screenshot after the grid was hidden"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

grep -qF "Path map saved: $DEV/Hall_PathMap.xml" "$LOG" || fail "the log does not tell the map saved into the developer folder"
grep -qF "Path map reloaded: $DEV/Hall_PathMap.xml" "$LOG" || fail "the log does not tell the map reloaded from the developer folder"
cmp -s "$ROOT/data/Hall_PathMap.xml" "$DATA/Hall_PathMap.xml" || fail "the copy of data/Hall_PathMap.xml was changed"
[ "$(cd "$DEV" 2>/dev/null && find . -type f)" = "./Hall_PathMap.xml" ] || fail "the developer folder holds: $(cd "$DEV" 2>/dev/null && find . -type f)"
# The saved map: the shipped one with some cells for person 1, nothing else changed.
python3 - "$DATA/Hall_PathMap.xml" "$DEV/Hall_PathMap.xml" <<'PY' || fail "the saved map is not the shipped one with the stroke's cells"
import sys
import xml.etree.ElementTree as ET
def cells(path):
    return [dict(e.attrib) for line in ET.parse(path).getroot().iter("Line") for e in line.iter("Elem")]
shipped, saved = cells(sys.argv[1]), cells(sys.argv[2])
changed = [(a, b) for a, b in zip(shipped, saved) if a != b]
painted = [b for a, b in changed if b.get("numPerson") == "1" and {k: v for k, v in b.items() if k != "numPerson"} ==
           {k: v for k, v in a.items() if k != "numPerson"}]
print("%d cells, %d changed, %d painted for person 1" % (len(saved), len(changed), len(painted)))
sys.exit(0 if len(saved) == len(shipped) and changed and len(painted) == len(changed) else 1)
PY

# Pixels: the panel's green (0, 255, 0 at 100 of 255 over the room) at the bottom left, the white
# and the blue lines round the stroke.
python3 - "$ROOT/tests" "$WORK" <<'PY' || fail "the grid, its painted cells or the panel were not seen as expected"
import os, sys
sys.path.insert(0, sys.argv[1])
from check_pixels import read_png

def count(name, box, test):
    width, height, step, rows = read_png(os.path.join(sys.argv[2], name))[:4]
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1) for x in range(x0, x1)
               if test(*rows[y][x * step:x * step + 3]))

PANEL = (0, 525, 210, 600)
STROKE = (280, 365, 500, 425)
green = lambda r, g, b: g > r + 50 and g > b + 50
white = lambda r, g, b: min(r, g, b) >= 245
blue = lambda r, g, b: b >= 240 and r <= 15 and g <= 15
shots = ["before", "grid", "painted", "repainted", "reloaded", "hidden"]
seen = {name: (count(name + ".png", PANEL, green), count(name + ".png", STROKE, white), count(name + ".png", STROKE, blue))
        for name in shots}
for name in shots:
    print("%-10s panel green %5d, white %4d, blue %4d round the stroke" % ((name,) + seen[name]))
ok = True
def expect(condition, text):
    global ok
    if not condition:
        print("not so: " + text)
        ok = False
expect(seen["before"][0] < 200 and seen["hidden"][0] < 200, "no green panel without the editor")
expect(seen["grid"][0] >= 3000, "the panel's green with the editor")
expect(seen["grid"][1] >= 100 and seen["before"][1] < 20, "white lines round the stroke with the editor")
expect(seen["painted"][2] >= 60 and seen["grid"][2] < 10, "blue lines where the stroke painted")
expect(seen["repainted"][2] < seen["painted"][2] / 4, "the blue gone when painted over with brush 0")
expect(seen["reloaded"][2] >= seen["painted"][2] * 3 / 4, "the blue back after the reload")
expect(seen["hidden"][1] < 20 and seen["hidden"][2] < 10, "no lines once hidden")
sys.exit(0 if ok else 1)
PY

grep -q "Assertion failed\|LUA: " "$LOG" && fail "the log reports an assertion or a script error: $(grep -o 'Assertion failed[^<]*\|LUA: [^<]*' "$LOG" | head -3)"
[ "$FAILED" -eq 0 ] || fail_with_output
