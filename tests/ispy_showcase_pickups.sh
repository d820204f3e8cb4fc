#!/bin/sh
# The showcase level's pickups and sound object in the running game (test mode):
#  - a click on the coin takes it at once with "ISpyCoinFound" (2637 Hz in the wave output): the
#    screenshot before the click shows it, the one after differs there;
#  - a click on the thermometer pickup lifts it with "ISpyTermoHint_hit" (1318.5 Hz); its flight off
#    the screen ends with "EndTermoHint" (1046.5 Hz) and "TermoHint" queued for the layer
#    "ISpyField", which reaches the layer's script (a wrapper the test adds to the handler logs it);
#  - the counter, read in its font, shows 0 before the coin and 25 after it; after the thermometer's
#    flight the seats show the thermometer's gauge;
#  - the mouse resting on the radio ("SoundMove") plays one of its hums (220, 277.2 or 329.6 Hz).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_ispy_test_mode
cat >>"$DATA/start.lua" <<'LUA'
local levelHandler = ISpyFieldHandler
function ISpyFieldHandler(message)
    if message:is("TermoHint") then
        WriteLog("showcase: TermoHint reached the layer's script")
    end
    return levelHandler(message)
end
LUA

# Window pixels of the objects' centres (the scene starts 157 units right, y from the top).
COIN="309,448"
TERMO="605,536"
RADIO="205,360"
DESK="60,300"
# Eleven clicks on the desk (no miss there) put the coin's click at frame 36, after the second
# screenshot (frame 30); the first screenshot follows at frame 46. Ten more on the desk keep the
# thermometer's click (frame 69) at least 0.3 s after the coin's, so their tones do not share the
# wave's windows.
CLICKS=$DESK
for _ in $(seq 2 11); do CLICKS="$CLICKS;$DESK"; done
CLICKS="$CLICKS;$COIN"
for _ in $(seq 1 10); do CLICKS="$CLICKS;$DESK"; done
CLICKS="$CLICKS;$TERMO"
# Eighty more on the desk put the last screenshot (frame 316) at least 2.4 s after the thermometer's
# click: its flight is over and its gauge shows at the seats (for 20 s); the counter has long
# finished counting up.
for _ in $(seq 1 80); do CLICKS="$CLICKS;$DESK"; done
record_sound_to_wave
# Each frame is 1/30 s of game time: the frames named here were chosen for a game at 30 to 100
# frames a second; at 1/60 s the level was still fading in at the first screenshot (frame 30).
export QD_TEST_TIME_FACTOR=2
export QD_TEST_CLICK="$CLICKS"
export QD_TEST_MOVES="320:$RADIO"
export QD_SCREENSHOT="$WORK/after.png" QD_SCREENSHOT2="$WORK/before.png"
# Frame 860 comes 18 s of game time after the mouse came to rest on the radio (frame 320), time
# for most of a hum.
export QD_TEST_LUA="$SHOWCASE_LUA|860:WriteLog(\"showcase: done\")"
start_game
wait_for_files 240 "$QD_SCREENSHOT" "$QD_SCREENSHOT2" || fail "no screenshots were written"
wait_for_log_line "showcase: done" || fail "the game did not reach frame 860"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "ISpy-level started: showcase" \
    "Screenshot saved: $QD_SCREENSHOT2" \
    "Test click at $COIN" \
    "Test click at $TERMO" \
    "showcase: TermoHint reached the layer's script" \
    "showcase: done" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
if [ -e "$QD_SCREENSHOT" ] && [ -e "$QD_SCREENSHOT2" ]; then
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "$COIN=250,200,40:coin before the click" || FAILED=1
    # Where the coin lay, its burst and its pile of coins take its place.
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT2" "$QD_SCREENSHOT" 285,424,333,472 "the taken coin" ||
        fail "the coin did not change when clicked"
    # The level's counter (bottom left, on the desk) read in its font: 0 before, the coin's 25
    # after.
    python3 "$ROOT/tests/read_digits.py" "$QD_SCREENSHOT2" "$ROOT/data/fonts/bigmoney" 60,565,150,598 0 "counter before" ||
        FAILED=1
    python3 "$ROOT/tests/read_digits.py" "$QD_SCREENSHOT" "$ROOT/data/fonts/bigmoney" 60,565,150,598 25 "counter after" ||
        FAILED=1
    # The thermometer's gauge at the two seats whose customers waited when it arrived: the mouse on
    # the desk, far from every wanted object, shows its ice (none before).
    ICE=141,196,240
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" "45,224,160,304=$ICE:gauge at seat 1" \
        "45,432,160,512=$ICE:gauge at seat 3" || FAILED=1
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT2" "45,224,160,304=$ICE:gauge at seat 1" >/dev/null &&
        fail "the gauge showed before the thermometer was taken"
fi
# The coin's money reaches the level's counter at once, and its sounds play with the coin's tone:
# a tenth of the power at the coin's own frequency is already unmistakable.
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 2637 0.1 || fail "the wave output lacks the coin's sound"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 1318.5 0.3 || fail "the wave output lacks the thermometer's take-off"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 1046.5 0.3 || fail "the wave output lacks \"EndTermoHint\""
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 220,277.2,329.6 0.3 0.02 || fail "the wave output lacks the radio's hum"

[ "$FAILED" -eq 0 ] || fail_with_output
