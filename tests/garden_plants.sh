#!/bin/sh
# The garden's moving plants and lamps in the real game, on the demo garden (tools/demo/make-garden-
# data) with the trees, the lamps and the swing bought (look 1 each), in one run:
#  - a click on a bush shakes it: its pixels change after the click and not before (the bushes of
#    this copy of the data do not sway, and no butterflies fly);
#  - a click on the lantern's post switches its light on (the glow brightens the lamp and around
#    it), a second click switches it off again;
#  - "SetSwingAngle" sent by a script swings the seat out of its place.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
PROGRESS=20100000000011

# Still bushes; no butterflies over the regions compared.
python3 - "$DATA/Garden_Purchases.xml" <<'PY'
import re, sys
path = sys.argv[1]
with open(path) as f:
    text = f.read()
text = re.sub(r'amp="2" timeScale="0.9" Dx="1" Dy="1"', 'amp="0" timeScale="0" Dx="0" Dy="0"', text)
with open(path, "w") as f:
    f.write(text)
PY
rm -f "$DATA/Butterfly_Bird.xml"

cat >>"$DATA/start.lua" <<LUA
gameInfo:AddNewPlayer("Gardener")
gameInfo:setActivePlayer("Gardener")
gameInfo:setLocalString("GardenGardenProgress", "$PROGRESS")
OpenGarden()
function SwingOut()
    local m = Message("SetSwingAngle")
    m:getVariables():setFloat("time", 1.0)
    GUI:getLayer("Garden"):getWidget("Garden"):AcceptMessage(m)
    GardenLog("swing out")
end
LUA

# Window pixels, y from the top (the scene's y counts from the bottom of its 600 units; the places
# follow the purchases' slots of tools/demo/make-hall-data): the left bush spans x 282..325 and
# y 449..485, the lantern's post x 288..307 and y 175..275, the swing's seat x 410..509 and y 225..275. A click goes to the objects only while none is under the mouse:
# the mouse rests on the lantern's post, below its glow, before it clicks there.
BUSH=284,451,320,483
LAMP=276,197,316,231
export QD_TEST_CLICKS_AT="22:288,467;40:298,255;60:298,255"
export QD_TEST_MOVES="35:298,255"
export QD_TEST_LUA="70:SwingOut()"
SHOTS="18:$WORK/before.png;20:$WORK/before2.png"
for f in 23 24 25 27; do SHOTS="$SHOTS;$f:$WORK/shake$f.png"; done
for f in 44 48 52 56; do SHOTS="$SHOTS;$f:$WORK/lit$f.png"; done
SHOTS="$SHOTS;66:$WORK/dark.png;70:$WORK/swing70.png;71:$WORK/swing71.png"
export QD_SCREENSHOTS_AT="$SHOTS"
start_game
wait_for_files 240 "$WORK/before.png" "$WORK/dark.png" "$WORK/swing71.png" || fail "not every screenshot was taken"
wait_for_log_line "garden: swing out" || fail "the script did not run"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "garden: open $PROGRESS" "Test click at 288,467" "Test click at 298,255"

any_of() {
    # Succeeds when the check $1 (a command taking the picture last) succeeds on one of the pictures.
    check=$1
    shift
    for picture in "$@"; do
        [ -e "$picture" ] && eval "$check \"\$picture\"" >/dev/null && return 0
    done
    return 1
}

# 1: the bush stands still, then shakes.
python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$WORK/before2.png" "$BUSH" bush >/dev/null &&
    fail "the bush moved before it was clicked"
bush_changed() { python3 "$ROOT/tests/region_changed.py" "$WORK/before2.png" "$1" "$BUSH" bush; }
any_of bush_changed "$WORK"/shake*.png || fail "the click did not shake the bush"

# 2: the light comes on beside the lamp and goes off again.
lit() { python3 "$ROOT/tests/region_brighter.py" "$WORK/before.png" "$1" "$LAMP" 20 lantern; }
any_of lit "$WORK"/lit*.png || fail "the click did not light the lantern"
python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$WORK/dark.png" "$LAMP" lantern >/dev/null &&
    fail "the second click did not switch the lantern off"

# 3: the seat has left its place (out to one side or the other, by the frame's length).
SEAT=$(python3 -c 'import importlib.machinery, sys
garden = importlib.machinery.SourceFileLoader("garden", sys.argv[1]).load_module()
print(",".join(str(c) for c in garden.garden_colour(13, 1)))' "$ROOT/tools/demo/make-garden-data")
python3 "$ROOT/tests/check_pixels.py" "$WORK/before.png" "415,265=$SEAT:seat" >/dev/null || fail "the swing's seat is not in its place before the script"
swung() { python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$1" 412,260,418,270 seat; }
swung_right() { python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$1" 503,260,509,270 seat; }
any_of swung "$WORK"/swing7*.png || any_of swung_right "$WORK"/swing7*.png || fail "SetSwingAngle did not move the swing"
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
