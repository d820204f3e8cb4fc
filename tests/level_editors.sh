#!/bin/sh
# The level editors in the real game, with "DevMode" and a developer data folder beside the copy
# of data/, on the first demo level (bufet2, in the level's test mode):
#  - F2 opens the level editor, Page Down selects the second object (plate), the move tool (the
#    toolbar's "move") is switched on, the arrows move it two units right and one up, a click on
#    the attribute panel's Apply writes it, "SaveLevel" saves the level;
#  - F6 opens the group editor: the group "buttons" is chosen, a value "kn" is added after its
#    last one (its English list is padded), and F2 saves and closes;
#  - F7 opens the names editor: "big " is typed before the English name of the first object (cup;
#    its other English names come from the level's "multinames"), and F2 saves and closes.
# A second start loads the level from the developer folder: saving it again at once writes the
# plate where it was moved to. Only the developer folder was written; the copy's levels are as
# shipped.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

DEV="$WORK/devdata"
SAVED="$DEV/levels/bufet2.xml"
sed -i "s|devDataFolder=\"[^\"]*\"|devDataFolder=\"$DEV\"|" "$DATA/Settings.xml"
grep -qF "devDataFolder=\"$DEV\"" "$DATA/Settings.xml" || fail "the settings copy names no developer folder"
need_python3
open_ispy_test_mode

LEVEL='GUI:getLayer("ISpyField"):getWidget("ISpyField")'
MOVE_TOOL="local m = Message(\"Command\", \"move_object\"); m:getVariables():setBool(\"press\", true); $LEVEL:AcceptMessage(m)"
export QD_TEST_LUA="1:$LEVEL:AcceptMessage(Message(\"KeyPress\", \"-113\"))|2:$LEVEL:AcceptMessage(Message(\"KeyPress\", \"-34\")); $MOVE_TOOL|8:$LEVEL:AcceptMessage(Message(\"Command\", \"SaveLevel\"))"
# One key a frame from frame 3; the shift presses only wait.
W="Left Shift"
export QD_TEST_KEYS="3:Right;Right;Up;$W;$W;$W;$W;F6;$W;$W;$W;$W;$W;Insert;=kn;F2;F7;$W;$W;$W;=big ;F2"
# Clicks at frames 3, 6, ... (window pixels): the move tool takes the first (nothing happens), then
# Apply (logical (300, 26)), a third that the move tool takes, the group list's first row, the
# Items list's second row, one more for the move tool, the names editor's first English row.
take_two_screenshots "700,590;300,573;700,590;330,299;535,319;790,590;30,29" 240

check_log_order \
    "ISpy-level started: bufet2" \
    "Edit mode on: " \
    "Test key Up" \
    "Level saved: $SAVED" \
    "Test key F6" \
    "editors: group editor opened" \
    "Test key F7" \
    "editors: names editor opened" \
    "Application shutdown!"
# The toolbar's save, the group editor's and the names editor's (groups, then level and groups).
[ "$(grep -o "Level saved: $SAVED" "$LOG" | wc -l)" = 2 ] || fail "the level was not saved twice"
[ "$(grep -o "Level groups saved: $SAVED" "$LOG" | wc -l)" = 4 ] || fail "the groups were not saved four times"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "a script failed"
grep -F "ERROR" "$LOG" 2>/dev/null | head -3 | grep . && fail "log.htm has error lines"
grep -qE "ISpyField: |ISpyWidget: |DevData" "$LOG" 2>/dev/null && fail "log.htm has a report of the level or its save"

# "objectId=x,y,English names" of the objects named, then the values of the group "buttons".
saved_facts() {
    python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
for picture in root.iter("picture"):
    if picture.get("objectId") in ("plate", "cup"):
        english = [t.get("value") for t in picture.findall("text1")]
        print("%s=%s,%s,%s" % (picture.get("objectId"), picture.get("x"), picture.get("y"), "/".join(english)))
print("sections=%d" % len(root.findall("groups")))
for group in root.iter("group"):
    if group.get("name") == "buttons":
        print("buttons=" + "/".join("%s:%s" % (n.get("value"), n.get("value2")) for n in group.findall("numeral")))
PY
}
# Where the shipped level puts the cup and the plate: the cup stays there, the plate moved two
# units right and one up.
at() {
    python3 -c 'import sys, xml.etree.ElementTree as ET
p = [p for p in ET.parse(sys.argv[1]).getroot().iter("picture") if p.get("objectId") == sys.argv[2]][0]
print("%d,%d" % (int(p.get("x")) + int(sys.argv[3]), int(p.get("y")) + int(sys.argv[4])))' "$ROOT/data/levels/bufet2.xml" "$@"
}
EXPECTED="cup=$(at cup 0 0),big red ring/red hoop/red circle
plate=$(at plate 2 1),yellow disc
sections=1
buttons=graue Scheibe:grey disc/graue Scheiben:grey discs/kn:"
[ -s "$SAVED" ] || fail "no level in the developer folder"
FACTS=$(saved_facts "$SAVED")
[ "$FACTS" = "$EXPECTED" ] || fail "the first run saved: $(echo "$FACTS" | tr "\n" "|")"

# Restarted: the level comes from the developer folder; saved again, everything stays as edited.
export QD_TEST_LUA="1:$LEVEL:AcceptMessage(Message(\"KeyPress\", \"-113\"))|2:$LEVEL:AcceptMessage(Message(\"Command\", \"SaveLevel\"))"
unset QD_TEST_KEYS
rm -f "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
take_two_screenshots "790,590" 180
grep -qF "Level saved: $SAVED" "$LOG" || fail "the second run did not save the level"
FACTS=$(saved_facts "$SAVED" 2>&1)
[ "$FACTS" = "$EXPECTED" ] || fail "after a restart the level saved: $(echo "$FACTS" | tr "\n" "|")"

# Only the developer folder was written.
diff -r "$ROOT/data/levels" "$DATA/levels" >/dev/null || fail "the copy of data/levels was changed"
[ "$(cd "$DEV" && find . -type f | sort)" = "./levels/bufet2.xml" ] || fail "the developer folder holds more: $(cd "$DEV" && find . -type f)"

[ "$FAILED" -eq 0 ] || fail_with_output
