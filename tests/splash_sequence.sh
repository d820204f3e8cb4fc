#!/bin/sh
# The game's first seconds, three times on the demo data:
#  1. three splashes, the second one's picture missing, resources loaded on the main thread: the
#     splashes show in order (the missing one is reported and its period stays), the preload runs
#     during the first, the loading layer comes after the last, the game scripts run in their order,
#     the loading screen hears that loading has finished, and its flask changes between two
#     screenshots while it fills and fades for the start text;
#  2. no splashes, resources loaded on the loader thread, one game script failing: the preload has
#     run before the game scripts, the failure is reported and the loading still finishes;
#  3. no splashes: a click on the loading screen leads to the menu, whose screenshot is checked: every
#     button carries its caption in the middle of its face, and nothing unlabelled lies below them (a
#     click where a row of bare hand buttons once was reaches no handler).
# Each run's log tells how long the start took ("First frame drawn ... s after the process started").
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

SETTINGS="$DATA/Settings.xml"
cp "$SETTINGS" "$WORK/Settings.original.xml"

# Settings with that many splashes and that loading switch.
settings() {
    sed "s/numOfSplashes=\"[0-9]*\"/numOfSplashes=\"$1\"/; s/loadStream=\"[a-z]*\"/loadStream=\"$2\"/" \
        "$WORK/Settings.original.xml" >"$SETTINGS"
}

# --- 1: three splashes, main-thread loading -------------------------------------------------------
settings 3 false
rm "$WORK/screenbranding/splash2.jpg"
export QD_SCREENSHOT="$WORK/loading1.png" QD_SCREENSHOT2="$WORK/loading2.png"
start_game
# Three splashes take about 12 s; a sanitizer build on a loaded machine much longer.
wait_for_files 180 "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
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
    "loading: handler got LoadingFinished" \
    "First frame drawn" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -F "First frame drawn" "$LOG" | sed 's/<[^>]*>//g'
if [ -e "$QD_SCREENSHOT2" ]; then
    # The backdrop of data/LoadScreen_Objects.xml, and the flask (x 340..459, y 150..349 from the
    # bottom) filling, then fading out as the start text fades in.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "20,20=30,60,70:backdrop" || FAILED=1
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 345,255,455,445 "flask" || FAILED=1
else
    fail "run 1: no screenshots of the loading screen"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
unset QD_SCREENSHOT2

# --- 2: no splashes, loading on the loader thread, a failing game script --------------------------
settings 0 true
printf 'error("GameQuest2 broken on purpose")\n' >"$DATA/GameQuest2.lua"
export QD_SCREENSHOT="$WORK/loading3.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT"
wait_for_log_line "loading: handler got LoadingFinished" || fail "run 2: loading did not finish"
stop_game
[ "$STATUS" -eq 0 ] || fail "run 2: exit status $STATUS"
check_log_order \
    "preload done" \
    "GameQuest1.lua ran" \
    "Script GameQuest2.lua failed; loading goes on" \
    "GameQuest3.lua ran" \
    "loading: handler got LoadingFinished" \
    "Application shutdown!"
grep -qF "Splash 1 of" "$LOG" && fail "run 2: a splash showed"
[ "$FAILED" -eq 0 ] || fail_with_output
cp "$ROOT/data/GameQuest2.lua" "$DATA/GameQuest2.lua"

# --- 3: a click after loading leads to the menu, every button captioned ---------------------------
settings 0 false
# The loading screen anywhere, then the empty space below the buttons (232,112 from the bottom).
export QD_TEST_CLICK="400,300;232,487"
export QD_SCREENSHOT="$WORK/menu.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT"
stop_game
[ "$STATUS" -eq 0 ] || fail "run 3: exit status $STATUS"
check_log_order \
    "loading: handler got LoadingFinished" \
    "Test click at 400,300" \
    "loading: handler got StartCross" \
    "menu: handler got Layer Init" \
    "Test click at 232,487" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" && fail "run 3: log.htm has error lines"
grep -qF "menu: handler got hand" "$LOG" && fail "run 3: the menu has a hand button below its buttons"
if [ -e "$QD_SCREENSHOT" ]; then
    # The menu layer's colours (data/layers/menu.xml), the demo button picture's fill
    # (tools/demo/make-demo-pictures), and the background where the bare blue discs were.
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" \
        "50,50=60,40,90:menu background" \
        "50,166=230,190,80:menu band" \
        "320,300=235,150,60:button to the demo screens" \
        "232,487=60,40,90:nothing unlabelled below the buttons (left)" \
        "432,487=60,40,90:nothing unlabelled below the buttons (middle)" \
        "632,487=60,40,90:nothing unlabelled below the buttons (right)" \
        || FAILED=1
    # A caption of each row and column in the middle of its button's face (rows 196..259, 286..349
    # and 366..429; the face inside the light rim).
    python3 "$ROOT/tests/ink_centred.py" "$QD_SCREENSHOT" \
        "46,202,234,254=255,255,255@228:Options" \
        "306,292,494,344=255,255,255@318:Demo screens" \
        "566,372,754,424=255,255,255@398:Concept art" \
        || FAILED=1
else
    fail "run 3: no screenshot of the menu"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
