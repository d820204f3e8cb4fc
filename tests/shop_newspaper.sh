#!/bin/sh
# The newspaper over the hall: a script asks the shop for the issue "ButlerNews" ("ShowNewspaperNow");
# the page flies in and rests in the screen's centre with its photo over the hall.
# Screenshots before the request and at a series of later frames (the page stays until clicked: one
# of them is enough, as the butler may hold the shop's drawing back for a while).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# The shop is drawn over the layer's stand-in strip.
sed -i -e '/<Shop name="Shop"\/>/d' -e 's|</Controls>|  <Shop name="Shop"/>\n    </Controls>|' "$DATA/layers/shop.xml"
cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Reader")
gameInfo:setActivePlayer("Reader")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
LATER="150 300 600 1000"
SHOTS="12:$WORK/before.png"
for frame in $LATER; do
    SHOTS="$SHOTS;$frame:$WORK/shot$frame.png"
done
export QD_SCREENSHOTS_AT="$SHOTS"
export QD_TEST_LUA='20:GUI:getLayer("Shop"):getWidget("Shop"):AcceptMessage(Message("ShowNewspaperNow", "ButlerNews"))'
start_game
wait_for_files 300 "$WORK/shot1000.png" || fail "no screenshots of the newspaper"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qF "Shop: ShowNewspaperNow ButlerNews" "$LOG" || fail "the shop did not get the newspaper's request"
grep -qF "No newspaper" "$LOG" && fail "the demo issue \"ButlerNews\" was not found"
# The page (320 x 240, centred; window pixels from the top-left): paper below the texts between two
# column lines, the masthead band, and the photo's sky (the photo is at 180, 40 on the page).
PROBES="330,390=236,228,205:paper 300,206=40,36,30:masthead 480,310=110,160,220:photo_sky"
python3 "$ROOT/tests/check_pixels.py" "$WORK/before.png" "330,390=236,228,205:paper" >/dev/null \
    && fail "the page is on screen before it was asked for"
SHOWN=""
for frame in $LATER; do
    # shellcheck disable=SC2086
    if [ -e "$WORK/shot$frame.png" ] && python3 "$ROOT/tests/check_pixels.py" "$WORK/shot$frame.png" $PROBES \
        >"$WORK/check$frame.txt"; then
        SHOWN=$frame
        break
    fi
done
[ -n "$SHOWN" ] || { cat "$WORK/check1000.txt"; fail "no screenshot shows the page with its photo"; }
[ "$FAILED" -eq 0 ] || fail_with_output
