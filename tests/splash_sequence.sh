#!/bin/sh
# The game's first seconds, twice on the demo data:
#  1. three splashes, the second one's picture missing, resources loaded on the main thread: the
#     splashes show in order (the missing one is reported and its period stays), the preload runs
#     during the first, the loading layer comes after the last, the game scripts run in their order
#     and the loading ends on the menu, whose screenshot is checked;
#  2. no splashes, resources loaded on the loader thread, one game script failing: the preload has
#     run before the game scripts, the failure is reported and the menu still comes.
# Each run's log tells how long the start took ("First frame drawn ... s after the process started").
set -u
GAME=$1
ROOT=$2
if ! command -v python3 >/dev/null 2>&1; then
    echo "python3 is missing: the screenshot cannot be checked"
    exit 77
fi

. "$ROOT/tests/game_test_lib.sh"

SETTINGS="$DATA/Settings.xml"
cp "$SETTINGS" "$WORK/Settings.original.xml"

# --- 1: three splashes, main-thread loading -------------------------------------------------------
sed 's/numOfSplashes="0"/numOfSplashes="3"/; s/loadStream="[a-z]*"/loadStream="false"/' \
    "$WORK/Settings.original.xml" >"$SETTINGS"
rm "$WORK/screenbranding/splash2.jpg"
export QD_SCREENSHOT="$WORK/menu.png"
start_game
# Three splashes take about 12 s; a sanitizer build on a loaded machine much longer.
wait_for_files 180 "$QD_SCREENSHOT"
stop_game
[ "$STATUS" -eq 0 ] || fail "run 1: exit status $STATUS"

check_log_order \
    'Splash picture missing: ..\screenbranding\splash2.jpg' \
    "Splash 1 of 3" \
    "gui.lua ran" \
    "preload done" \
    "Splash 2 of 3" \
    "Splash 3 of 3" \
    "Splashes ended" \
    "loading: handler got Layer Init" \
    "history.lua ran" \
    "Dialog_Logic.lua ran" \
    "Velmer_ActiveTalk.lua ran" \
    "GameQuest4.lua ran" \
    "menu: handler got Layer Init" \
    "First frame drawn" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -F "First frame drawn" "$LOG" | sed 's/<[^>]*>//g'

if [ -e "$QD_SCREENSHOT" ]; then
    # The menu layer's colours (data/layers/menu.xml) and the demo button picture's fill.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" \
        "50,50=60,40,90:menu background" \
        "50,166=230,190,80:menu band" \
        "320,300=235,150,60:button to the demo screens" \
        || FAILED=1
else
    fail "run 1: no screenshot of the menu"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
cp "$LOG" "$WORK/run1.htm"

# --- 2: no splashes, loading on the loader thread, a failing game script --------------------------
sed 's/numOfSplashes="[0-9]*"/numOfSplashes="0"/; s/loadStream="[a-z]*"/loadStream="true"/' \
    "$WORK/Settings.original.xml" >"$SETTINGS"
printf 'error("GameQuest2 broken on purpose")\n' >"$DATA/GameQuest2.lua"
export QD_SCREENSHOT="$WORK/menu2.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT"
stop_game
[ "$STATUS" -eq 0 ] || fail "run 2: exit status $STATUS"
check_log_order \
    "preload done" \
    "GameQuest1.lua ran" \
    "Script GameQuest2.lua failed; loading goes on" \
    "GameQuest3.lua ran" \
    "menu: handler got Layer Init" \
    "Application shutdown!"
grep -qF "Splash 1 of" "$LOG" && fail "run 2: a splash showed"
grep -F "First frame drawn" "$LOG" | sed 's/<[^>]*>//g'
[ "$FAILED" -eq 0 ] || fail_with_output
