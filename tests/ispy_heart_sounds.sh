#!/bin/sh
# A customer who is never served breaks his three hearts, and each heart bursts with its sound: in
# the real game (test mode, "DevMode"), on a level of one object (the cup of "bufet2") with the
# heart times cut to 2, 4 and 6 s, the one customer sits down and waits. Nothing is clicked, so
# he loses every heart: the recorded sound holds "heart_explosion" (311.1 Hz) exactly three times,
# 2 s of game time apart (the recording follows the frames, not the wall clock: its 0.1-s windows
# and a frame's slack allow 0.2 s).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
gameInfo:setBool("TEST_ISPY_MODE", true)
local levelParameters = GetISpyParameters
function GetISpyParameters(level)
    local p = levelParameters(level)
    p:setFloat("Time_3_Heart", 2)
    p:setFloat("Time_2_Heart", 4)
    p:setFloat("Time_1_Heart", 6)
    return p
end
Screen:pushLayer("ISpyField")
LUA
write_one_cup_level
record_sound_to_wave
# Frame 2000 comes at least 16 s of game time after the start: the last heart burst at 6 s of his
# wait.
export QD_TEST_LUA='2000:WriteLog("hearts: waited")'
start_game
wait_for_log_line "hearts: waited" || fail "the game did not reach frame 2000"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order "ISpy-level started: one" "waits for" "hearts: waited" "Application shutdown!"
[ "$(grep -oF "waits for" "$LOG" 2>/dev/null | wc -l)" = 1 ] || fail "not exactly one customer came"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "a script failed"
BURSTS=$(python3 "$ROOT/tests/wave_bursts.py" "$WAVE" 311.1 0.3)
echo "$BURSTS"
case "$BURSTS" in
"3 bursts "*)
    echo "${BURSTS#*beginning at }" | tr -d ' s' | awk -F, '{
        for (i = 2; i <= NF; ++i) { gap = $i - $(i - 1); if (gap < 1.8 || gap > 2.2) exit 1 } }' ||
        fail "the hearts did not burst 2 s of game time apart: $BURSTS"
    ;;
*) fail "the lost customer's hearts did not burst three times: $BURSTS" ;;
esac

[ "$FAILED" -eq 0 ] || fail_with_output
echo "PASS"
