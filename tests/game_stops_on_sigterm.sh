#!/bin/sh
# Starts the game in a copy of data/ with offscreen video and a private user folder, lets it run for
# a second after its start, sends SIGTERM and checks that it shut down in order: exit status 0 and
# the start, system information and shut-down lines in log.htm, and that nothing was written into
# the repository's data/ (the game wrote its caches into the temporary copy it ran in).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

touch "$WORK/start-mark"
start_game
wait_for_log_line "Application start!"
# The time to stop is measured from a running loop: the render device is made (its programs
# compiled, slow in a sanitizer build on a busy machine) before the system information is logged,
# and the loading, during which a stop request ends the process at once, ends before the first
# frame of the main loop.
wait_for_log_line "System information"
wait_for_log_line "First frame drawn"
sleep 1
if ! kill -0 "$PID" 2>/dev/null; then
    echo "the game ended before it was asked to stop:"
    cat "$WORK/output.txt"
    exit 1
fi
stop_game

FAILED=0
if [ "$STATUS" -ne 0 ]; then
    echo "exit status $STATUS"
    FAILED=1
fi
for line in \
    "Color = Green Face = Verdana>Application start!</Font><BR>" \
    "Color = Blue Face = Verdana>System information</Font><BR>" \
    "Color = DarkBlue Face = Verdana>Application shutdown!</Font><BR>"; do
    if ! grep -qF "$line" "$LOG" 2>/dev/null; then
        echo "log.htm lacks: $line"
        FAILED=1
    fi
done
WRITTEN=$(find "$ROOT/data" -newer "$WORK/start-mark")
if [ -n "$WRITTEN" ]; then
    echo "the run wrote into the repository's data/: $WRITTEN"
    FAILED=1
fi
if [ ! -e "$DATA/GfxFileInfo.xml" ]; then
    echo "the game did not write its image-size cache into the folder it ran in"
    FAILED=1
fi
[ "$FAILED" -eq 0 ] || fail_with_output
