#!/bin/sh
# The butler's and the dog's day in the demo garden as a player watches it, as the hall's
# (tests/hall_butler_day.sh): no "DevMode", nothing sent to the game after the start (the start-up
# data open the garden for a player with the kennel bought in the hall and the garden and the
# story's first quest behind him), only the game clock runs faster (QD_TEST_TIME_FACTOR). Over some
# minutes of game time:
#  - his idle choice starts his behaviours in the garden ("Velmer's day: <behaviour> from x,y", and
#    "... done" as each ends): he starts from at least three distinct places and finishes at least
#    two behaviours other than a walk;
#  - every place he starts from (but the house) is in sight: on the ground with his whole figure
#    below the horizon (drawn at full size, he stood against the sky with his feet just under it),
#    above the shop's bottom panels, in front of the garden's objects;
#  - screenshots over the run show his figure (his tailcoat's colour, tools/demo/make-character-frames)
#    in at least three of them, at two places at least 100 units apart;
#  - the dog's own logic runs ("Dog's day: wanders");
#  - the log holds no assertion, no script error and no error line.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cat >>"$DATA/start.lua" <<'LUA'
gameInfo:AddNewPlayer("Tester")
gameInfo:setActivePlayer("Tester")
gameInfo:SetGardenProgress("00010000000000000000")
gameInfo:setLocalString("GardenGardenProgress", "10010000000000")
gameInfo:SetShowHistory("FirstQuest")
OpenGarden()
LUA
export QD_TEST_TIME_FACTOR=5
# An empty click feed: nothing is clicked, but the game writes the number of the frame it drew.
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
# A screenshot every 600 frames (50 s of game time).
SHOTS=""
for frame in $(seq 600 600 7200); do SHOTS="$SHOTS;$frame:$WORK/shot$frame.png"; done
export QD_SCREENSHOTS_AT="${SHOTS#;}"

start_game
wait_for_the_characters_day 3000
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qF "Assertion" "$LOG" && fail "log.htm reports an assertion"
grep -qiF "lua error" "$LOG" && fail "log.htm reports a script error"
# The log writes error lines in red.
grep -qF "Color = Red" "$LOG" && fail "log.htm holds an error line"
grep -qF "queued no action" "$LOG" && fail "a script logic queued nothing"

# The places he started from, in sight: on the ground, his whole figure below the horizon, clear of the
# shop's bottom panels and of every object the garden draws over him (tools/demo/make-path-maps
# reads them as it cuts his floor). A visit to the house starts where it keeps him out of sight, by
# design.
python3 - "$ROOT/tools/demo" "$LOG" <<'PY' || fail "he started a behaviour out of sight"
import importlib.machinery, os, re, sys
maps = importlib.machinery.SourceFileLoader("maps", os.path.join(sys.argv[1], "make-path-maps")).load_module()
log = open(sys.argv[2], errors="replace").read()
places = sorted({(int(x), int(y)) for x, y in re.findall(r"Velmer's day: (?!House)[A-Za-z]+ from (\d+),(\d+)", log)})
objects = maps.object_boxes("Garden_Purchases.xml", "garden")
def hidden(x, y):
    if y + maps.FIGURE_HEIGHT > maps.GARDEN_SKY_LINE:
        return "against the sky"
    for x0, x1, top in maps.BOTTOM_PANELS:
        if x0 < x + maps.FIGURE_HALF_WIDTH and x - maps.FIGURE_HALF_WIDTH < x1 and y < top:
            return "behind a panel"
    return "behind an object" if any(maps.hides(box, x, y) for box in objects) else ""
out = [(place, hidden(*place)) for place in places if hidden(*place)]
print("places %s, out of sight %s" % (places, out))
sys.exit(1 if out else 0)
PY

# His figure in the screenshots: the pixels of his tailcoat's colour, and where they lie.
python3 - "$ROOT/tests" "$WORK" <<'PY' || fail "the screenshots did not show him in several places"
import glob, os, sys
sys.path.insert(0, sys.argv[1])
from butler_figure import figure
seen = []
for path in sorted(glob.glob(os.path.join(sys.argv[2], "shot*.png"))):
    count, middle = figure(path)
    print("%s: %d pixels, middle %s" % (os.path.basename(path), count, middle))
    if count >= 125:
        seen.append(middle)
apart = any(abs(a[0] - b[0]) + abs(a[1] - b[1]) >= 100 for a in seen for b in seen)
sys.exit(0 if len(seen) >= 3 and apart else 1)
PY

[ "$FAILED" -eq 0 ] || fail_with_output
