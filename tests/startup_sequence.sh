#!/bin/sh
# The start-up sequence of the real game:
#  - without "Settings.xml" it ends at once with status 0 and writes no log;
#  - a settings file without a required attribute ends with the "Error!" report and status 0;
#  - while one copy shows its splashes, a second start ends with status 0 without touching the log,
#    and the first copy hears that it should raise its window during the splashes already;
#  - while the first copy takes no knocks at all (stopped), seven second starts in a row (more than
#    its queue of knocks holds) each end with status 0 within seconds; the first copy, going on,
#    hears the knocks that found room;
#  - the first copy's log shows one start, the revision of the saved-game template in blue, and the
#    player's folder holds the copied saved game and the log folders.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
USER_FOLDER="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow"
FAILED=0
fail() {
    echo "$1"
    FAILED=1
}

# No settings at all.
mkdir -p "$WORK/empty"
(cd "$WORK/empty" && "$GAME" >"$WORK/empty.txt" 2>&1)
[ $? -eq 0 ] || fail "without Settings.xml: exit status is not 0"
[ -e "$LOG" ] && fail "without Settings.xml: a log was written"

# A required attribute missing (read after the log is open).
mkdir -p "$WORK/partial"
sed 's/ SitePath="[^"]*"//' "$DATA/Settings.xml" >"$WORK/partial/Settings.xml"
(cd "$WORK/partial" && "$GAME" >"$WORK/partial.txt" 2>&1)
[ $? -eq 0 ] || fail "without SitePath: exit status is not 0"
grep -qF 'Error! Settings.xml lacks the required attribute "SitePath"' "$WORK/partial.txt" ||
    fail "without SitePath: no error report"
grep -qF "Error! : </B></Font><Font Size = 1 Color = Black Face = Verdana>Settings.xml lacks the required attribute \"SitePath\"" "$LOG" 2>/dev/null ||
    fail "without SitePath: the error is not in the log"
rm -rf "$USER_FOLDER"

# One copy shows two splashes (about 8 s); a second start during the first one ends at once.
cp "$DATA/Settings.xml" "$WORK/Settings.original.xml"
sed 's/numOfSplashes="[0-9]*"/numOfSplashes="2"/' "$WORK/Settings.original.xml" >"$DATA/Settings.xml"
# The splashes run on the wall clock here: on the test clock their frames, cheap when not drawn,
# passed in less time than the test takes to see the first one, and the knock came after them.
export QD_TEST_FIXED_STEP=0
start_game
wait_for_log_line "Splash 1 of 2" || fail "the first copy did not show its splashes"
# The first copy holds still while the second one knocks (a stopped splash loses no time: a
# frame's time is capped), so that the knock is taken at its next splash frame.
kill -STOP "$PID"
SECOND_STATUS=
(cd "$DATA" && timeout 60 "$GAME" >"$WORK/second.txt" 2>&1)
SECOND_STATUS=$?
kill -CONT "$PID"
[ "$SECOND_STATUS" -eq 0 ] || fail "the second start ended with status $SECOND_STATUS"
wait_for_log_line "A second start asked for the window" || fail "the first copy did not hear the second start"
wait_for_log_line "Splashes ended" || fail "the splashes did not end"
check_log_order "Splash 1 of 2" "A second start asked for the window" "Splashes ended"
kill -0 "$PID" 2>/dev/null || fail "the first copy did not survive the second start"
[ "$FAILED" -eq 0 ] || { cat "$WORK/second.txt"; fail_with_output; }

# The first copy stopped: it takes no knocks. Seven second starts, each given 20 s.
wait_for_log_line "loading: handler got LoadingFinished" || fail "the first copy did not finish loading"
kill -STOP "$PID"
for n in 1 2 3 4 5 6 7; do
    (cd "$DATA" && timeout 20 "$GAME" >"$WORK/busy$n.txt" 2>&1)
    BUSY_STATUS=$?
    [ "$BUSY_STATUS" -eq 0 ] || fail "second start $n beside the stopped first copy ended with status $BUSY_STATUS"
done
kill -CONT "$PID"
# Going on, the first copy answers the knocks kept for it at its next frame.
for _ in $(seq 1 720); do
    [ "$(grep -oF "A second start asked for the window" "$LOG" | wc -l)" -ge 2 ] && break
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.25
done
KNOCKS=$(grep -oF "A second start asked for the window" "$LOG" | wc -l)
[ "$KNOCKS" -ge 2 ] || fail "the first copy heard no knock after going on ($KNOCKS in all)"
kill -0 "$PID" 2>/dev/null || fail "the first copy did not survive the second starts"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
cp "$WORK/Settings.original.xml" "$DATA/Settings.xml"

[ "$(grep -oF "Application start!" "$LOG" | wc -l)" = 1 ] || fail "the log does not show exactly one start"
[ "$(grep -oF "Revision: " "$LOG" | wc -l)" = 1 ] || fail "the log does not show exactly one revision line"
grep -qF "Color = BLUE Face = Verdana>Revision: demo-1</Font><BR>" "$LOG" || fail "no blue revision line"
[ -f "$USER_FOLDER/GameInfo.xml" ] || fail "the saved-game template was not copied"
[ -d "$USER_FOLDER/Log/CommonLog" ] || fail "the log folders were not made"

[ "$FAILED" -eq 0 ] || { cat "$WORK/second.txt"; fail_with_output; }
