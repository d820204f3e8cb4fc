#!/bin/sh
# Two of the butler's script functions in the real game's hall:
#  - "LP_AddAction" queues a step of the script's own: its set's "function" is called with the set
#    when the butler comes to it (the step logs the number the set carries);
#  - "LP_SetNotShowPhraseTime": his tree talk (demo tree "VelmerAlone") opens a bubble for each
#    phrase, with the "TalkPeople" blip (3050 Hz); with a pause of 1000 s set at the start, the talk runs to
#    its last phrase without a bubble, so the wave output never holds the blip. (Without the pause
#    the same talk's blip takes most of the power of some tenth of a second.)
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_hall_with_progress "00000000000000000000"
cat >>"$DATA/start.lua" <<'LUA'
SelectHall()
GetPers("Velmer"):SetPosition(IPoint(426, 260))
-- The pause is set before his day begins: its first step greets the player with a bubble.
LP_SetNotShowPhraseTime(1000)
function TestStep(set)
    WriteLog("test: step " .. set:getString("function") .. " carries " .. set:getInt("x"))
end
LUA
record_sound_to_wave
STEP='local set = VariableSet(); set:setString("function", "TestStep"); set:setInt("x", 7); LP_FastFinishCurrentBehav(); LP_AddAction(set)'
export QD_TEST_LUA="20:$STEP|40:StartTreeTalk(\"VelmerAlone\", 0)"
start_game
wait_for_log_line "Tree talk over: Velmer leaves it" || fail "the talk did not end"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
grep -qF "test: step TestStep carries 7" "$LOG" || fail "the queued step did not call its function"
grep -qF "Tree phrase Tree_Alone_End" "$LOG" || fail "the talk did not reach its last phrase"
grep -qF "not available" "$LOG" && fail "a butler function is still not available"
TONE=$(python3 "$ROOT/tests/wave_tone.py" "$WAVE" 3050 0.5) && fail "a bubble opened during the phrase pause: $TONE"
[ "$FAILED" -eq 0 ] || fail_with_output
