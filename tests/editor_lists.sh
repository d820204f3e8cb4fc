#!/bin/sh
# The developer drop lists in the real game, with "DevMode" on and code page 1251, over the
# hidden-object level:
#  - the group row's request ("OnClickSelectRect" "group") makes the field fill "Combobox1" with
#    the level's groups, and the hidden-object handler shows it at the mouse (placed by a first
#    click); a click on its second entry pops the layer again;
#  - "Combobox2" opens with one name; Insert adds an empty row under it, and typing "Дм", Left,
#    "о", "x" and Backspace leaves "Дом" in it; "Save" hands the names back, and the layer's
#    handler logs them as they were typed.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

sed -i 's|codepage="[0-9]*"|codepage="1251"|' "$DATA/Settings.xml"
grep -qF 'codepage="1251"' "$DATA/Settings.xml" || fail "the settings copy has no code page 1251"
printf '\ngameInfo:setBool("DevMode", true)\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"

# The first click (window pixels, logical (400, 399)) places the mouse where the list opens; the
# second entry's row lies 20 to 40 units below it.
export QD_TEST_CLICK="400,200;410,230"
export QD_TEST_LUA='4:GUI:getLayer("ISpyField"):getWidget("ISpyField"):AcceptMessage(Message("OnClickSelectRect", "group"))|12:messageManager:putMessage(Message("PushCombobox2"))|30:GUI:getLayer("Combobox2"):getWidget("Combobox2"):AcceptMessage(Message("Save"))'
export QD_TEST_KEYS='16:Insert;=Дм;Left;=о;=x;Backspace'

start_game
wait_for_log_line "editors: name Дом" || fail "the typed name was not handed back"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "ispy: level started" \
    "Test click at 400,200" \
    "editors: Combobox1 opened" \
    "Test click at 410,230" \
    "editors: drop list closed, top layer ISpyField" \
    "editors: Combobox2 opened with 1 entries" \
    "Test key Insert" \
    "Test key Backspace" \
    "editors: name chair" \
    "editors: name Дом" \
    "Application shutdown!"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "a script failed"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

[ "$FAILED" -eq 0 ] || fail_with_output
