#!/bin/sh
# Measurement, not a test of the suite: runs tests/game_stops_on_sigterm.sh RUNS times in a row
# (default 20) and prints every run's stop times, then starts the game once more headless and prints
# its resident memory 2 s and 10 s after its start and after its main loop began (a sanitizer
# build takes seconds to start, and its allocator keeps freed memory in quarantine, a few hundred
# MiB, so its memory grows for a while by design). Ends with status 1 when a run failed, a stop took
# more than 2 s, or the memory at 10 s after the loop began is more than 10 % above that at 2 s.
# The floor, measured in the same run as many times: the same stop of a process that ends at once on
# SIGTERM (the signal, the 50 ms polling of the stop, the reap); the medians of each phase's stops
# are printed over it.
#   tests/stop_figures.sh GAME ROOT [RUNS]
set -u
GAME=$(realpath "$1")
ROOT=$(realpath "$2")
RUNS=${3:-20}
LIMIT_MS=2000
BAD=0
STARTING=""
RUNNING=""
median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run=1
while [ "$run" -le "$RUNS" ]; do
    OUT=$(sh "$ROOT/tests/game_stops_on_sigterm.sh" "$GAME" "$ROOT" 2>&1)
    RESULT=$?
    TIMES=$(echo "$OUT" | sed -n 's/^\(.*\): stopped in \([0-9]*\) ms$/\1 \2/p' | tr '\n' ' ')
    echo "run $run: status $RESULT; $TIMES"
    [ "$RESULT" -eq 0 ] || { BAD=1; echo "$OUT" | head -40; }
    for ms in $(echo "$OUT" | sed -n 's/^.*: stopped in \([0-9]*\) ms$/\1/p'); do
        [ "$ms" -le "$LIMIT_MS" ] || BAD=1
    done
    STARTING="$STARTING $(echo "$OUT" | sed -n 's/^starting up: stopped in \([0-9]*\) ms$/\1/p')"
    RUNNING="$RUNNING $(echo "$OUT" | sed -n 's/^running: stopped in \([0-9]*\) ms$/\1/p')"
    run=$((run + 1))
done

. "$ROOT/tests/game_test_lib.sh"
export QD_SCREENSHOT="$WORK/running.png"
start_game
sleep 2
START2=$(rss_kib)
sleep 8
START10=$(rss_kib)
wait_for_files 120 "$QD_SCREENSHOT"
sleep 2
AT2=$(rss_kib)
sleep 8
AT10=$(rss_kib)
stop_game
echo "resident memory after the start: ${START2:-?} KiB after 2 s, ${START10:-?} KiB after 10 s"
echo "resident memory after the loop began: ${AT2:-?} KiB after 2 s, ${AT10:-?} KiB after 10 s; stopped in $STOP_MS ms"
FLOORS=""
run=1
while [ "$run" -le "$RUNS" ]; do
    sleep 600 &
    PID=$!
    stop_game
    FLOORS="$FLOORS $STOP_MS"
    run=$((run + 1))
done
FLOOR=$(echo "$FLOORS" | median)
for phase in starting running; do
    if [ "$phase" = starting ]; then TIMES=$STARTING; else TIMES=$RUNNING; fi
    MEDIAN=$(echo "$TIMES" | median)
    echo "$phase: median stop ${MEDIAN:-?} ms, floor ${FLOOR} ms (runs:$FLOORS), ratio $(awk -v a="$MEDIAN" -v b="$FLOOR" 'BEGIN { if (b > 0 && a != "") printf "%.1f", a / b; else print "n/a" }')"
done
if [ -z "$AT2" ] || [ -z "$AT10" ] || [ $((AT10 * 10)) -gt $((AT2 * 11)) ]; then
    echo "memory grew by more than 10 %"
    BAD=1
fi
exit "$BAD"
