#!/bin/sh
# A stop request ends a game whose frame never ends, where no Lua hook can end the script: a
# pattern match that backtracks for hours inside the C library, a `__gc` finaliser that loops. The
# main loop never takes the request, so nothing shuts down in order: the process is ended as a kill
# would end it, with the forced end's status (124), its line on standard error and in log.htm, no
# shut-down line and no sanitizer report. Each case starts the game, runs its script at frame 5
# (after a log line saying it begins) and then signals it:
#   pattern_match, finaliser   one SIGTERM: the watchdog ends the process after its grace;
#   second_signal              a SIGINT and then a SIGTERM, on the pattern match: the second ends
#                              the process at once, before the watchdog's grace is over.
# Each case must end within 10 s of its signal: the watchdog's 3 s grace with room for a loaded
# machine, yet far below the hours the stuck frame would hold the process without it.
# The stop that the loop does take (shut down in order, status 0) is tests/game_stops_on_sigterm.sh
# and the "loop_at_stop" case of tests/hostile_files.sh.
#   tests/stop_ends_a_stuck_frame.sh GAME ROOT CASE...
set -u
GAME=$1
ROOT=$2
shift 2
. "$ROOT/tests/game_test_lib.sh"

PATTERN_MATCH='WriteLog("a pattern match that takes hours begins") string.find(string.rep("a", 20000), ".-.-.-.-b")'
FINALISER='WriteLog("a finaliser that loops begins") local p = newproxy(true) getmetatable(p).__gc = function() while true do end end p = nil collectgarbage()'
UNANSWERED='Stop request not answered in 3 s: ending the process'
SECOND='A second stop request: ending the process at once'
LONGEST_STOP_MS=10000

# Waits up to 180 s for the game to end, so that a late end is still seen and told; STATUS is its
# exit status.
wait_for_the_end() {
    STATUS=
    for _ in $(seq 1 3600); do
        if ! kill -0 "$PID" 2>/dev/null; then
            wait "$PID"
            STATUS=$?
            return 0
        fi
        sleep 0.05
    done
    echo "$CASE: the game did not end"
    kill -KILL "$PID"
    exit 1
}

# Runs one case: $1 the script, $2 its log line, $3 the signals, $4 the line the end must write and
# $5 the line it must not.
run_case() {
    rm -f "$LOG"
    export QD_TEST_LUA="5:$1"
    start_game
    wait_for_log_line "$2" || { echo "$CASE: the script did not begin"; fail_with_output; }
    SIGNALLED_AT=$(now_ms)
    for signal in $3; do kill -"$signal" "$PID"; done
    wait_for_the_end
    STOP_MS=$(($(now_ms) - SIGNALLED_AT))
    echo "$CASE: ended in $STOP_MS ms with status $STATUS"
    [ "$STOP_MS" -le "$LONGEST_STOP_MS" ] || fail "$CASE: ended $STOP_MS ms after its signal, past the bound of $LONGEST_STOP_MS ms"
    [ "$STATUS" -eq 124 ] || fail "$CASE: exit status $STATUS, not the forced end's 124"
    grep -qF "$4" "$WORK/output.txt" || fail "$CASE: standard error lacks: $4"
    grep -qF "Stop : </B></Font><Font Size = 1 Color = Black Face = Verdana>$4" "$LOG" || fail "$CASE: log.htm lacks: $4"
    grep -qF "$5" "$WORK/output.txt" "$LOG" && fail "$CASE: the end wrote: $5"
    grep -qF "Application shutdown!" "$LOG" && fail "$CASE: the game shut down in order"
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$WORK/output.txt"; then
        fail "$CASE: sanitizer report"
    fi
    [ "$FAILED" -eq 0 ] || fail_with_output
}

for CASE in "$@"; do
    case $CASE in
    pattern_match) run_case "$PATTERN_MATCH" "a pattern match that takes hours begins" TERM "$UNANSWERED" "$SECOND" ;;
    finaliser) run_case "$FINALISER" "a finaliser that loops begins" TERM "$UNANSWERED" "$SECOND" ;;
    # A SIGINT is taken before a SIGTERM sent with it (the lower number first), so the second signal
    # is the SIGTERM, whether the first had been taken when it came or not.
    second_signal) run_case "$PATTERN_MATCH" "a pattern match that takes hours begins" "INT TERM" "$SECOND" "$UNANSWERED" ;;
    *) echo "no case $CASE"; exit 1 ;;
    esac
done
exit "$FAILED"
