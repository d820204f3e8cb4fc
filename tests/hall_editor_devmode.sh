#!/bin/sh
# The scene editor in the real game, with "DevMode" and a developer data folder beside the copy of
# data/ (or, given "shipped", the demo's own: "DevData" in the player's data folder): in the hall, e switches the editor on, the mouse hovers an object, drags it 30 pixels right
# and 20 up, and a right press saves. The saved purchases file is in the developer folder with that
# one object moved. Started again, the hall reads the developer's copy: a right press at once saves
# the object at its new place. Only the developer folder was written; the copy of data/ is as shipped.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# "shipped" keeps the demo's settings: their developer folder lies in the player's data folder.
if [ "${3:-}" = shipped ]; then
    DEV="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/DevData"
else
    DEV="$WORK/devdata"
    sed -i "s|devDataFolder=\"[^\"]*\"|devDataFolder=\"$DEV\"|" "$DATA/Settings.xml"
fi
SAVED="$DEV/Hall_Purchases.xml"
printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
open_hall_with_progress 02030020000100000000

# The objects whose place differs between the shipped file and the saved one: "name dx dy". The
# characters are left out: they are saved where they have walked to.
moved() {
    python3 - "$ROOT/data/Hall_Purchases.xml" "$SAVED" <<'PY'
import sys
import xml.etree.ElementTree as ET
def places(path):
    return {o.get("name"): (float(o.get("x")), float(o.get("y"))) for o in ET.parse(path).getroot().find("Objects")
            if o.get("type") not in ("littlePeople", "Dog")}
before, after = places(sys.argv[1]), places(sys.argv[2])
for name in sorted(before):
    (x0, y0), (x1, y1) = before[name], after.get(name, (None, None))
    if (x0, y0) != (x1, y1):
        print("%s %g %g" % (name, x1 - x0, y1 - y0))
PY
}

# e at frame 3; a move onto the rug (frame 5), the press (6), two moves (7, 8), the release (9),
# a right press and release (10, 11).
export QD_TEST_KEYS="3:=e"
export QD_TEST_MOVES="5:200,340;200,340;215,330;230,320"
export QD_TEST_BUTTONS="6:L+200,340;;;L-230,320;R+230,320;R-230,320"
export QD_SCREENSHOT="$WORK/edited.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the hall"
wait_for_log_line "Hall: saved" || fail "the right press saved nothing"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ -s "$SAVED" ] || fail "no purchases file in the developer folder"
MOVED=$(moved)
echo "moved: $MOVED"
[ "$(echo "$MOVED" | wc -l)" = 1 ] && [ "${MOVED#* }" = "30 20" ] || fail "the first run saved: $MOVED"

# Started again: the developer's copy is read, and saved as it is.
rm -f "$LOG" "$QD_SCREENSHOT"
unset QD_TEST_MOVES
export QD_TEST_KEYS="3:=e"
export QD_TEST_BUTTONS="5:R+100,100;R-100,100"
start_game
wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the restarted hall"
wait_for_log_line "Hall: saved" || fail "the second run saved nothing"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$(moved)" = "$MOVED" ] || fail "after a restart the hall saved: $(moved)"

for file in Hall_Purchases.xml Garden_Purchases.xml; do
    cmp -s "$ROOT/data/$file" "$DATA/$file" || fail "the copy of data/$file was changed"
done
[ "$(cd "$DEV" && find . -type f | sort)" = "./Hall_Purchases.xml" ] || fail "the developer folder holds more: $(cd "$DEV" && find . -type f)"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "a script failed"

[ "$FAILED" -eq 0 ] || fail_with_output
