#!/bin/sh
# The customers in the real game, in test mode ("DevMode", "TEST_ISPY_MODE"):
#  1. A level of one object, the cup of "bufet2", made in the data copy. Fifty clicks on the desk
#     (no miss there) let the first customer sit down and wait; then a click on a transparent pixel
#     of the cup is a miss (with "MaxClicks" 0 it blocks the mouse for a moment) and a click on an
#     opaque one finds it: the cup is picked up (the screenshot before the find and the one after it
#     differ there), flies to the customer, who takes it. The wave output holds "ISpyFoundItem"
#     (1661.2 Hz) and "ISpyItemFlyEnd" (1244.5 Hz). Its one customer served, the level is over: in
#     test mode the level screen loads the next test level (this one again).
#  2. "bufet2": the typed "+" serves the seated customers one find at a time; they pay and walk
#     out ("ISpyCustomerOut", 370 Hz).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

printf '\ngameInfo:setBool("DevMode", true)\ngameInfo:setBool("TEST_ISPY_MODE", true)\nScreen:pushLayer("ISpyField")\n' \
    >>"$DATA/start.lua"
cp "$DATA/Levels.xml" "$WORK/Levels.xml"

# --- 1. One object --------------------------------------------------------------------------------
write_one_cup_level
sed -i 's|<MaxClicks value="[0-9]*"/>|<MaxClicks value="0"/>|; s|<Penalty value="[0-9.]*"/>|<Penalty value="0.1"/>|' \
    "$DATA/ISpySettings.xml"
grep -qF '<MaxClicks value="0"/>' "$DATA/ISpySettings.xml" || fail "the settings copy has no MaxClicks 0"

DESK="60,300"
CLICKS=$DESK
for _ in $(seq 2 50); do CLICKS="$CLICKS;$DESK"; done
CLICKS="$CLICKS;205,536"                        # the cup's transparent gap (probe "cup gap")
for _ in $(seq 1 10); do CLICKS="$CLICKS;$DESK"; done
CLICKS="$CLICKS;205,519"                        # the cup itself (probe "cup")
record_sound_to_wave
export QD_TEST_CLICK="$CLICKS"
export QD_SCREENSHOT="$WORK/after.png" QD_SCREENSHOT2="$WORK/before.png"
# Frame 1000 comes at least 8 s of game time after the find: the flight is over.
export QD_TEST_LUA='1000:WriteLog("customers: the walk out is over")'
start_game
wait_for_files 240 "$QD_SCREENSHOT" "$QD_SCREENSHOT2" || fail "no screenshots were written"
wait_for_log_line "customers: the walk out is over" || fail "the game did not reach frame 1000"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "Level settings read: ISpySettings.xml" \
    "ISpy-level started: one" \
    "Level one: 2 objects, 1 orders" \
    "Screenshot saved: $QD_SCREENSHOT2" \
    "Test click at 205,536" \
    "Mouse blocked for 0.1 s" \
    "Mouse free again" \
    "Test click at 205,519" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "customers: the walk out is over" \
    "Application shutdown!"
[ "$(grep -oF "Mouse blocked" "$LOG" 2>/dev/null | wc -l)" = 1 ] || fail "not exactly one miss blocked the mouse"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
if [ -e "$QD_SCREENSHOT" ] && [ -e "$QD_SCREENSHOT2" ]; then
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "205,519=242,48,48:cup before the find" || FAILED=1
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT2" "$QD_SCREENSHOT" 180,500,240,560 "the found cup" ||
        fail "the cup did not move when found"
fi
for tone in 1661.2 1244.5; do
    python3 "$ROOT/tests/wave_tone.py" "$WAVE" "$tone" 0.3 || fail "the wave output lacks the tone of $tone Hz"
done
[ "$FAILED" -eq 0 ] || fail_with_output
mv "$LOG" "$WORK/log1.htm"

# --- 2. "bufet2" and the typed "+" ----------------------------------------------------------------
cp "$WORK/Levels.xml" "$DATA/Levels.xml"
unset QD_TEST_CLICK QD_SCREENSHOT QD_SCREENSHOT2
mv "$WAVE" "$WORK/output1.wav"
# By frame 300 (3 s of game time at the least) the three seated customers wait; by frame 1300 they
# have paid and walked out.
export QD_TEST_KEYS="300:=+;=+;=+"
export QD_TEST_LUA='310:WriteLog("customers: keys typed")|1300:WriteLog("customers: walked out")'
start_game
wait_for_log_line "customers: walked out" || fail "the game did not reach frame 1300"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order "ISpy-level started: bufet2" "Test key =+" "customers: keys typed" "customers: walked out"
# Each key makes one find, the first at the first seat (a group order may take several).
FINDS=$(grep -oE "Test key =\+|Developer find at seat [0-9]" "$LOG" 2>/dev/null | tr '\n' ';')
case "$FINDS" in
"Test key =+;Developer find at seat 0;Test key =+;Developer find at seat "?";Test key =+;Developer find at seat "?";") ;;
*) fail "the keys and finds were: $FINDS" ;;
esac
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 370 0.3 || fail "the wave output lacks the tone of 370 Hz"

[ "$FAILED" -eq 0 ] || fail_with_output
