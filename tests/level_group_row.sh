#!/bin/sh
# The level editor's group row in the real game, with "DevMode" and a developer data folder beside
# the copy of data/, on the first demo level (bufet2, in the level's test mode): F2 opens the
# editor and Page Down selects the second object (plate, in no group). A click on the attribute
# panel's "group" row makes the field fill the drop list with the level's groups ("", "buttons",
# "spoons") and the hidden-object handler show it at the mouse; a click on "spoons" sets the row,
# Apply writes it to the object and "SaveLevel" saves: the saved plate is in the group "spoons".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

DEV="$WORK/devdata"
SAVED_LEVEL="$DEV/levels/bufet2.xml"
sed -i "s|devDataFolder=\"[^\"]*\"|devDataFolder=\"$DEV\"|" "$DATA/Settings.xml"
grep -qF "devDataFolder=\"$DEV\"" "$DATA/Settings.xml" || fail "the settings copy names no developer folder"
open_ispy_test_mode

LEVEL='GUI:getLayer("ISpyField"):getWidget("ISpyField")'
export QD_TEST_LUA="1:$LEVEL:AcceptMessage(Message(\"KeyPress\", \"-113\"))|2:$LEVEL:AcceptMessage(Message(\"KeyPress\", \"-34\"))|20:$LEVEL:AcceptMessage(Message(\"Command\", \"SaveLevel\"))"
# Window pixels (logical y = 600 - y): the panel (at (200, 100)) has its group row, the third, at
# x 300..400, y 40..60; the list opens at the click (350, 50) and its third row ("spoons") lies
# 40 to 60 units below; Apply is at (300, 27).
export QD_TEST_CLICKS_AT="5:350,550;10:400,595;15:300,573"

start_game
wait_for_log_line "Level saved: $SAVED_LEVEL" || fail "the level was not saved"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "ISpy-level started: bufet2" \
    "Edit mode on: " \
    "editors: Combobox1 opened" \
    "editors: drop list closed, top layer ISpyField" \
    "Level saved: $SAVED_LEVEL" \
    "Application shutdown!"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "a script failed"
grep -F "ERROR" "$LOG" 2>/dev/null | head -3 | grep . && fail "log.htm has error lines"

[ -s "$SAVED_LEVEL" ] || fail "no level in the developer folder"
GROUPS=$(python3 - "$SAVED_LEVEL" <<'PY'
import sys
import xml.etree.ElementTree as ET
for picture in ET.parse(sys.argv[1]).getroot().iter("picture"):
    if picture.get("objectId") in ("cup", "plate"):
        print("%s=%s" % (picture.get("objectId"), picture.get("group", "")))
PY
)
[ "$GROUPS" = "cup=
plate=spoons" ] || fail "the saved groups: $(echo "$GROUPS" | tr "\n" "|")"
diff -r "$ROOT/data/levels" "$DATA/levels" >/dev/null || fail "the copy of data/levels was changed"

[ "$FAILED" -eq 0 ] || fail_with_output
echo "PASS"
