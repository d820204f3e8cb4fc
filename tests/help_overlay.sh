#!/bin/sh
# The estate's help: the shop's "Hint" button pushes the help layer, which darkens the screen round a
# clear cut-out in its middle and shows its hint windows; a click makes the windows pop out, the layer
# leaves and the shop gets "EndHelpMode"; the screen is as bright as before.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

sed -i -E 's/<(ShopPanel|ShopPanelLeft|ShopPanelRight|MoneyPanel|MenuPanel) time="([0-9.]+)" state="out">/<\1 time="\2" state="in">/' \
    "$DATA/Shop_Settings.xml"
cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Helped")
gameInfo:setActivePlayer("Helped")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
FEED="$WORK/feed.txt"
: >"$FEED"
export QD_TEST_CLICK_FEED="$FEED"
# Window pixels from the top-left: the menu panel's "Hint" button (logical 750, 570); a region left of
# the middle that the darkening covers and no hint window reaches; the clear middle of the cut-out
# (logical 300..500 × 200..350, its rim fading over 30 pixels).
HINT="750,30"
DARKENED="100,240,200,290"
CUT_OUT="350,290,450,360"
HINT_WINDOW="300,150=246,232,196:hint_window"

# Screenshots one after another until the region is darker than in before.png over 90% of it and the
# estate's hint window (above the cut-out) shows its paper: the darkening fades in over a third of a
# second of game time and the windows pop in, however long the frames take.
#   shot_until_dark NAME
shot_until_dark() {
    for attempt in $(seq 1 20); do
        echo "shot:$WORK/$1$attempt.png" >>"$FEED"
        wait_for_files 120 "$WORK/$1$attempt.png" || return 1
        if python3 "$ROOT/tests/region_brighter.py" "$WORK/$1$attempt.png" "$WORK/before.png" "$DARKENED" 4500 \
            >"$WORK/check.txt" &&
            python3 "$ROOT/tests/check_pixels.py" "$WORK/$1$attempt.png" "$HINT_WINDOW" >>"$WORK/check.txt"; then
            cp "$WORK/$1$attempt.png" "$WORK/$1.png"
            return 0
        fi
    done
    return 1
}

start_game
wait_for_log_line "shop: cash" || fail_with_output
echo "shot:$WORK/before.png" >>"$FEED"
wait_for_files 120 "$WORK/before.png" || fail_with_output
echo "$HINT" >>"$FEED"
wait_for_log_line "help: shown" || fail_with_output
shot_until_dark during || { cat "$WORK/check.txt"; fail "the screen was not darkened round the cut-out, or no hint window"; }
echo "400,300" >>"$FEED"
wait_for_log_line "help: hidden" || fail "the click did not close the help"
wait_for_log_line "Shop: EndHelpMode" || fail "the shop did not get its game back"
echo "shot:$WORK/after.png" >>"$FEED"
wait_for_files 120 "$WORK/after.png" || fail "no screenshot after the help"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "shop: help" "help: shown" "help: press" "help: hidden" "Shop: EndHelpMode"
# The cut-out's middle is as bright as before (a handful of pixels may have moved).
if [ -e "$WORK/during.png" ]; then
    if python3 "$ROOT/tests/region_brighter.py" "$WORK/during.png" "$WORK/before.png" "$CUT_OUT" 200; then
        fail "the cut-out is darkened"
    fi
    python3 "$ROOT/tests/region_brighter.py" "$WORK/during.png" "$WORK/after.png" "$DARKENED" 4500 ||
        fail "the screen stayed dark after the help"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
echo "PASS"
