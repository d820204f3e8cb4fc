#!/bin/sh
# The shop over the hall, in one run: first the main menu ("SetMainMenuMode"), whose logo group
# zooms in at the top right and then lives (two screenshots a few frames apart differ there, and a
# later one shows the plaque's gold rim); then a script asks for the newspaper issue "ButlerNews"
# ("ShowNewspaperNow"): the page flies in and rests in the screen's centre with its photo. The
# page stays until clicked and the butler may hold the shop's drawing back for a while: of each
# series of screenshots one is enough.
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
LOGO_PAIRS="100 160 220"
LOGO_LATER="250 280"
NEWS_LATER="450 650 900 1200"
SHOTS="12:$WORK/before.png"
for frame in $LOGO_PAIRS; do
    SHOTS="$SHOTS;$frame:$WORK/logo$frame.png;$((frame + 8)):$WORK/logo${frame}b.png"
done
for frame in $LOGO_LATER $NEWS_LATER; do
    SHOTS="$SHOTS;$frame:$WORK/shot$frame.png"
done
export QD_SCREENSHOTS_AT="$SHOTS"
SHOP='GUI:getLayer("Shop"):getWidget("Shop")'
export QD_TEST_LUA="20:$SHOP:AcceptMessage(Message(\"SetMainMenuMode\"))|300:$SHOP:AcceptMessage(Message(\"ShowNewspaperNow\", \"ButlerNews\"))"
start_game
wait_for_files 300 "$WORK/shot1200.png" || fail "no screenshots of the menu logo and the newspaper"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The logo group: its plaque (240 x 170) at 540, 410 from the bottom-left, so window pixels
# 540..780 across and 20..190 down; the gold rim at its left edge.
CHANGED=""
for frame in $LOGO_PAIRS; do
    if [ -e "$WORK/logo${frame}b.png" ] \
        && python3 "$ROOT/tests/region_changed.py" "$WORK/logo$frame.png" "$WORK/logo${frame}b.png" 540,20,780,190 logo \
        >/dev/null; then
        CHANGED=$frame
        break
    fi
done
[ -n "$CHANGED" ] || fail "the menu logo's region stays the same between frames"
RIM=""
for frame in $LOGO_LATER; do
    python3 "$ROOT/tests/check_pixels.py" "$WORK/shot$frame.png" "542,105=230,190,70:plaque_rim" >"$WORK/rim$frame.txt" \
        && RIM=$frame && break
done
[ -n "$RIM" ] || { cat "$WORK/rim280.txt"; fail "no screenshot shows the menu logo's plaque"; }

grep -qF "Shop: ShowNewspaperNow ButlerNews" "$LOG" || fail "the shop did not get the newspaper's request"
grep -qF "No newspaper" "$LOG" && fail "the demo issue \"ButlerNews\" was not found"
# The page (320 x 240, centred; window pixels from the top-left): paper below the texts between two
# column lines, the masthead band, and the photo's sky (the photo is at 180, 40 on the page).
PROBES="330,390=236,228,205:paper 300,206=40,36,30:masthead 480,310=110,160,220:photo_sky"
python3 "$ROOT/tests/check_pixels.py" "$WORK/before.png" "330,390=236,228,205:paper" >/dev/null \
    && fail "the page is on screen before it was asked for"
SHOWN=""
for frame in $NEWS_LATER; do
    # shellcheck disable=SC2086
    if [ -e "$WORK/shot$frame.png" ] && python3 "$ROOT/tests/check_pixels.py" "$WORK/shot$frame.png" $PROBES \
        >"$WORK/check$frame.txt"; then
        SHOWN=$frame
        break
    fi
done
[ -n "$SHOWN" ] || { cat "$WORK/check1200.txt"; fail "no screenshot shows the page with its photo"; }
[ "$FAILED" -eq 0 ] || fail_with_output
