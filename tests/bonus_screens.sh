#!/bin/sh
# The bonus screens from the main menu, by clicks: the extras screen opens, its "Wallpapers" icon
# reaches the layer's script, which hands it back to the screen, whose folder inside data/ is
# "opened" (logged by the test opener, nothing started); its back button returns to the menu; the
# gallery opens, turns a page with its right arrow and is left by its back button; so is the
# more-games panel.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
# Window pixels from the top-left: the loading screen, the menu's "Extras" (layer x 40..239,
# y 170..233 from the bottom), the "Wallpapers" icon (x 180..299, y 260..349), the hand button
# "ExtrasBack" (centre 749, 580), the menu's "Concept art" (x 560..759), the gallery's right arrow
# (x 580..779, y 20..83), its back button (x 590..789, y 530..593), the menu's "More games"
# (x 560..759, y 250..313) and the panel's hand button "MoreQuorvelGamesBack".
export QD_TEST_LINKS=1
export QD_TEST_MOVES="12:240,295"
export QD_TEST_CLICK="400,300;140,400;240,295;749,20;660,400;680,548;690,40;660,318;749,20"
export QD_SCREENSHOT="$WORK/screen.png"

start_game
wait_for_log_line "bonus: more games left" || fail "the more-games panel was not left"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    "menu: handler got extras press" \
    "bonus: extras shown" \
    "bonus: extras icon Wallpapers" \
    "Link opened (test): file://" \
    "bonus: extras left" \
    "menu: handler got conceptArt press" \
    "bonus: gallery shown" \
    "bonus: gallery left" \
    "menu: handler got moreGames press" \
    "bonus: more games shown" \
    "bonus: more games left" \
    "Application shutdown!"
grep -qF "Link opened (test): file://$DATA/Extras/Wallpapers" "$LOG" || fail "the Wallpapers folder was not the one opened"
# Every text the screens ask for exists (the more-games panel's tool tips start from "EmptyText").
grep -F "Not found text" "$LOG" && fail "a text the bonus screens use is missing"
[ "$FAILED" -eq 0 ] || fail_with_output
echo "PASS"
