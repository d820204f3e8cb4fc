#!/bin/sh
# SIGTERM stops the game with status 0 in every phase:
#  - while it is still starting up (right after "Application start!": the render device, the
#    scripts and the resources may take seconds in a sanitizer build), it ends at once;
#  - once the main loop runs (the tenth frame's screenshot exists), it shuts down in order: the
#    start, system information and shut-down lines are in log.htm, the image-size cache is written
#    into the folder it ran in, and nothing was written into the repository's data/.
# Each phase prints how long the game took to stop ("stopped in N ms"); tests/stop_figures.sh
# collects these over many runs.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

# Starting up.
start_game
wait_for_log_line "Application start!" || fail "the game did not start"
stop_game
echo "starting up: stopped in $STOP_MS ms"
[ "$STATUS" -eq 0 ] || fail "stopped while starting up with exit status $STATUS"
rm -rf "$XDG_DATA_HOME"/* "$DATA"
cp -R "$ROOT/data" "$DATA" || exit 1

# Running.
touch "$WORK/start-mark"
export QD_SCREENSHOT="$WORK/running.png"
start_game
wait_for_files 120 "$QD_SCREENSHOT" || fail "the main loop did not reach its tenth frame"
if ! kill -0 "$PID" 2>/dev/null; then
    echo "the game ended before it was asked to stop:"
    fail_with_output
fi
stop_game
echo "running: stopped in $STOP_MS ms"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
for line in \
    "Color = Green Face = Verdana>Application start!</Font><BR>" \
    "Color = Blue Face = Verdana>System information</Font><BR>" \
    "Color = DarkBlue Face = Verdana>Application shutdown!</Font><BR>"; do
    grep -qF "$line" "$LOG" 2>/dev/null || fail "log.htm lacks: $line"
done
WRITTEN=$(find "$ROOT/data" -newer "$WORK/start-mark")
[ -z "$WRITTEN" ] || fail "the run wrote into the repository's data/: $WRITTEN"
[ -e "$DATA/GfxFileInfo.xml" ] || fail "the game did not write its image-size cache into the folder it ran in"
[ "$FAILED" -eq 0 ] || fail_with_output
