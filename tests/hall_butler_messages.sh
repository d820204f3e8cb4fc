#!/bin/sh
# The butler's messages in the real game's hall, with "DevMode" on:
#  - a click on him reaches the script function "VelmerOnClick" (its log line), which makes him
#    answer and send hearts (screenshots before and after differ round him);
#  - the developer key "k" runs his nine scripts again (each logs "<name> ran" a second time);
#  - "CallDog" plays one of his three dog calls ("PeopleCallDog" n at 6250 + 100 n Hz) into the wave
#    output;
#  - with the kennel bought (purchase 3) and "FirstQuest" and "Collector1After" shown, clicks on the
#    phone, the rocking chair and the kennel, 2.2 s of game time apart (slow frames count 0.1 s
#    each), each start his reaction and cut the one before short (the log counts the actions cut);
#  - Ctrl+Shift+W makes him take the phone call "Example": the phone dialogue's window shows its
#    bubble (a screenshot), clicks move it on, its script logs each phrase ("KillTrainWindow") and
#    the end of the call ends the story mode ("Shop: EndHistoryMode" after them).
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
# Window pixels of the middles: the phone's handset (scene 705 + 23, 425 + 55), the chair
# (256 + 35, 291 + 30), the kennel (668 + 50, 115 + 40). The mouse rests on each a few frames before its click, so that
# the hall finds it under the mouse.
PHONE=728,120
CHAIR=291,279
KENNEL=718,445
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
export QD_TEST_KEYS="200:ctrl+shift+W"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
export QD_SCREENSHOTS_AT="58:$WORK/before_click.png;75:$WORK/click1.png;80:$WORK/click2.png;85:$WORK/click3.png;130:$WORK/end.png;192:$WORK/after_clicks.png"
start_game
wait_for_files 300 "$WORK/end.png" || fail "no screenshot after the dog was called"
wait_for_log_line "VelmerOnClick after" || fail "a click on the butler did not reach \"VelmerOnClick\""
wait_for_files 300 "$WORK/after_clicks.png" || fail "no screenshot after the clicks on the furniture"
# The phone call. Its first phrase, the caller's, waits for a click: once its window has opened
# (0.65 s of game time) and the call's shade has come in (1 s), both stay until the click, so a
# screenshot a second of game time after the call was seen to start shows them. Then a click every
# 40 frames (a phrase takes one half a second after it began) until the last phrase has ended,
# and the end of the story mode, which follows once the call's shade has gone.
PHRASE_END="PhoneDialogHeard KillTrainWindow PhoneExample2"
story_ended_after_call() {
    PHRASE_AT=$(grep -obF "$PHRASE_END" "$LOG" | head -n 1 | cut -d: -f1)
    STORY_END_AT=$(grep -obF "Shop: EndHistoryMode" "$LOG" | tail -n 1 | cut -d: -f1)
    [ -n "$PHRASE_AT" ] && [ -n "$STORY_END_AT" ] && [ "$STORY_END_AT" -gt "$PHRASE_AT" ]
}
if wait_for_log_line "Dialogue started: Example"; then
    wait_for_frame $(($(drawn_frame) + 60)) && echo "shot:$WORK/call.png" >>"$QD_TEST_CLICK_FEED"
    wait_for_files 180 "$WORK/call.png" || fail "no screenshot of the phone call"
    for _ in $(seq 1 10); do
        grep -qF "$PHRASE_END" "$LOG" && break
        echo "100,60" >>"$QD_TEST_CLICK_FEED"
        wait_for_frame $(($(drawn_frame) + 40)) || break
    done
    wait_for_log_line "$PHRASE_END" || fail "the phone call did not end"
    for _ in $(seq 1 720); do
        story_ended_after_call && break
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.25
    done
else
    fail "Ctrl+Shift+W started no phone call"
fi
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
# The call's phrases, each logged by its script, and then the end of the story mode.
check_log_order "Dialogue started: Example" "PhoneDialogHeard KillTrainWindow PhoneExample1" "$PHRASE_END"
story_ended_after_call || fail "the end of the phone call did not end the story mode"
# The caller's window (layers/dialogs.xml "DialogGuest") shows its bubble over the hall: the call's
# shade only darkens, the bubble brightens pixels.
if [ -f "$WORK/call.png" ]; then
    python3 "$ROOT/tests/region_brighter.py" "$WORK/after_clicks.png" "$WORK/call.png" 490,300,620,400 500 \
        "the caller's bubble" || fail "the screenshot of the phone call does not show its window"
fi
if grep -q "No such text\|Assertion failed" "$LOG"; then
    grep "No such text\|Assertion failed" "$LOG" | head -3
    fail "the log reports a missing text or an assertion"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
