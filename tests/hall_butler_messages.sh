#!/bin/sh
# The butler's messages in the real game's hall, with "DevMode" on:
#  - a click on him reaches the script function "VelmerOnClick" (its log line), which makes him
#    answer and send hearts (screenshots before and after differ round him);
#  - the developer key "k" runs his nine scripts again (each logs "<name> ran" a second time);
#  - "CallDog" plays one of his three dog calls ("PeopleCallDog" n at 6250 + 100 n Hz) into the wave
#    output;
#  - with the kennel bought (purchase 3) and "FirstQuest" and "Collector1After" shown, clicks on the
#    phone, the rocking chair and the kennel, 2.2 s of game time apart (slow frames count 0.1 s
#    each), each start his reaction and cut the one before short (the log counts the actions cut).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_hall_with_progress "00010000000000000000"
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
gameInfo:SetShowHistory("FirstQuest")
gameInfo:SetShowHistory("Collector1After")
SelectHall()
GetPers("Velmer"):SetPosition(IPoint(426, 260))
LUA
record_sound_to_wave
# Window pixels of the middles: the phone's handset (scene 700 + 23, 220 + 55), the chair
# (256 + 35, 291 + 30), the kennel (410 + 50, 20 + 40). The mouse rests on each a few frames before its click, so that
# the hall finds it under the mouse.
PHONE=723,325
CHAIR=291,279
KENNEL=460,540
MOVES="50:426,300;427,300;426,300$(repeat_click 426,300 84)$(repeat_click $PHONE 22)$(repeat_click $CHAIR 22)$(repeat_click $KENNEL 6)"
export QD_TEST_MOVES="$MOVES"
export QD_TEST_CLICKS_AT="60:426,300;140:$PHONE;162:$CHAIR;184:$KENNEL"
LUA='90:GetPers("Velmer"):AcceptMessage(Message("KeyPress", "107"))|110:GetPers("Velmer"):AcceptMessage(Message("CallDog"))'
frame=138
while [ "$frame" -le 190 ]; do
    LUA="$LUA|$frame:$SLOW_FRAME"
    frame=$((frame + 1))
done
export QD_TEST_LUA="$LUA"
export QD_SCREENSHOTS_AT="58:$WORK/before_click.png;75:$WORK/click1.png;80:$WORK/click2.png;85:$WORK/click3.png;130:$WORK/end.png;192:$WORK/after_clicks.png"
start_game
wait_for_files 300 "$WORK/end.png" || fail "no screenshot after the dog was called"
wait_for_log_line "VelmerOnClick after" || fail "a click on the butler did not reach \"VelmerOnClick\""
wait_for_files 300 "$WORK/after_clicks.png" || fail "no screenshot after the clicks on the furniture"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

for script in Person_Logic gui history Velmer Velmer_ActiveTalk TalkAbsent TalkAppear TalkGood Dialog_Logic; do
    runs=$(grep -o "$script.lua ran" "$LOG" | wc -l)
    [ "$runs" -ge 2 ] || fail "the key \"k\" did not run $script.lua again ($runs runs)"
done
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 6350,6450,6550 0.2 || fail "the wave output holds no call of the dog"
changed=0
for shot in click1 click2 click3; do
    [ -f "$WORK/$shot.png" ] || continue
    if python3 "$ROOT/tests/region_changed.py" "$WORK/before_click.png" "$WORK/$shot.png" 340,150,520,360 "the butler's answer"; then
        changed=1
    fi
done
[ "$changed" -eq 1 ] || fail "nothing changed round the butler after the click"
# Each click starts a reaction; the chair's and the kennel's cut the reaction before short.
check_log_order "a click on \"Phone\" cuts" "a click on \"Kreslo\" cuts" "a click on \"Kennel\" cuts"
for object in Kreslo Kennel; do
    grep -q "a click on \"$object\" cuts [1-9][0-9]* queued actions short" "$LOG" ||
        fail "the click on \"$object\" cut no reaction short: $(grep -o "a click on \"$object\" cuts [0-9]*" "$LOG")"
done
if grep -q "No such text\|Assertion failed" "$LOG"; then
    grep "No such text\|Assertion failed" "$LOG" | head -3
    fail "the log reports a missing text or an assertion"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
