#!/bin/sh
# SIGTERM stops the game with status 0 in every phase:
#  - while it is still starting up (right after "Application start!": the render device, the
#    scripts and the resources may take seconds in a sanitizer build), it ends at once;
#  - once the main loop runs (the tenth frame's screenshot exists), its resident memory does not
#    grow while the demo runs (from 2 s to 10 s after the loop began), and it shuts down in order:
#    the start, system information and shut-down lines are in log.htm, the image-size cache is
#    written into the folder it ran in, and nothing was written into the repository's data/.
# Each phase prints how long the game took to stop ("stopped in N ms", and when the log was closed);
# the 2 s the game has for it is a timing, held by tests/stop_figures.sh over many runs on a quiet
# machine, not asserted here, where a loaded machine made it fail at random.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

# Memory may grow by a tenth. A sanitizer build keeps freed blocks in its allocator's quarantine
# (256 MiB by default) before it reuses them, so its memory climbs while the demo runs even without
# a leak: there the quarantine is cut to 32 MiB for this run and that much more growth is allowed.
GROWTH_ALLOWANCE_KIB=0
SANITIZED=0
if grep -q __asan_init "$GAME" 2>/dev/null; then
    SANITIZED=1
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"
    GROWTH_ALLOWANCE_KIB=$((32 * 1024))
fi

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
sleep 2
AT2=$(rss_kib)
sleep 8
AT10=$(rss_kib)
if ! kill -0 "$PID" 2>/dev/null; then
    echo "the game ended before it was asked to stop:"
    fail_with_output
fi
stop_game
echo "running: stopped in $STOP_MS ms"
echo "running: log closed after $LOG_CLOSED_MS ms"
echo "resident memory after the loop began: $AT2 KiB after 2 s, $AT10 KiB after 10 s"
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
if [ $((AT10 * 10)) -gt $((AT2 * 11 + GROWTH_ALLOWANCE_KIB * 10)) ]; then
    fail "memory grew from $AT2 KiB to $AT10 KiB while the demo ran"
fi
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
