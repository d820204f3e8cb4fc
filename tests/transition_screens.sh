#!/bin/sh
# Starts the game on the demo data headless, clicks through the menu and the demo screen to the
# transition screen, and then runs every screen transition once, each started by the end handler
# of the one before (the scripts' own functions, as the screen's buttons call them):
#  - the cross-fade to room A and back, the album transition to room B (its loader thread runs the
#    room's loading handler and uploads the room's pictures) and back, the house zoom into room A
#    and back, the colour fade, the note shown for a moment, the window that flies in and out, and
#    the jingle over the music;
#  - each ends on the right screen, in order, with its handlers called once;
#  - nothing is logged as an error, no sanitizer report, and the game stops in order on SIGTERM.
# Run it many times to look for a deadlock between the loader and the main thread:
#   QD_TRANSITION_RUNS=20 tests/transition_screens.sh build-test/bin/quillmere .
set -u
GAME=$1
ROOT=$2
RUNS=${QD_TRANSITION_RUNS:-1}

. "$ROOT/tests/game_test_lib.sh"
# The menu, the demo screen, then the demo screen's "Transitions" button (x 560..759, y 300..363
# from the bottom of the 800x600 screen).
export QD_TEST_CLICK="$TO_DEMO_SCREENS;660,268"
# The tour: each step is a button press handed to the screen's handler; the next step starts when
# the previous transition's end handler runs.
export QD_TEST_LUA='20:TourSteps = {
  {TransitionScreenHandler, "cross"}, {TransitionRoomHandler, "return"},
  {TransitionScreenHandler, "album"}, {TransitionRoomHandler, "return"},
  {TransitionScreenHandler, "house"}, {TransitionRoomHandler, "return"},
  {TransitionScreenHandler, "fade"}, {TransitionScreenHandler, "note"},
  {TransitionScreenHandler, "window"}, {TransitionPanelHandler, "close"}}
TourAt = 0
function TourNext()
  TourAt = TourAt + 1
  local step = TourSteps[TourAt]
  if step then
    TransitionLog("tour step " .. TourAt)
    step[1](Message(step[2], "press"))
  else
    TransitionScreenHandler(Message("jingle", "press"))
    TransitionLog("tour done")
  end
end
local ended = TransitionEnded
function TransitionEnded() ended() TourNext() end
TourNext()'

# Each LINE must follow the one before it in the log (a line may come more than once: each is
# looked for after the previous match).
check_log_sequence() {
    FROM=0
    for line in "$@"; do
        AT=$(tail -c +"$((FROM + 1))" "$LOG" 2>/dev/null | grep -obF "$line" | head -n 1 | cut -d: -f1)
        if [ -z "$AT" ]; then
            fail "log.htm lacks, or has out of order: $line"
            return
        fi
        FROM=$((FROM + AT + 1))
    done
}

run=1
while [ "$run" -le "$RUNS" ]; do
    rm -f "$LOG"
    start_game
    wait_for_log_line "transitions: tour done" || { fail "the tour did not end (run $run)"; fail_with_output; }
    # The jingle's music fade runs on for a moment: the game must stop cleanly in the middle of it.
    sleep 0.5
    stop_game
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS (run $run)"

    check_log_sequence \
        "demo: handler got transitions press" \
        "transitions: tour step 1" "transitions: CrossFade started" "transitions: screens reset" \
        "transitions: crossed" "transitions: layers pushed" "transitions: ended on TransitionRoomA" \
        "transitions: tour step 2" "transitions: ended on TransitionScreen" \
        "transitions: tour step 3" "transitions: TarnelCrossFade started" "transitions: album OnPushLayer" \
        "transitions: album OnBeginUpload" "transitions: loading the room" "Upload group: TransitionRoom" \
        "transitions: room loaded" "transitions: album OnEndUpload" "transitions: ended on TransitionRoomB" \
        "transitions: tour step 4" "transitions: ended on TransitionScreen" \
        "transitions: tour step 5" "Upload group: HousePlanIcon" "transitions: HouseCrossFade started" \
        "transitions: ended on TransitionRoomA" \
        "transitions: tour step 6" \
        "transitions: tour step 7" "transitions: Fader started" "transitions: ended on TransitionScreen" \
        "transitions: tour step 8" "transitions: FadeBlock started" "transitions: ended on TransitionScreen" \
        "transitions: tour step 9" "transitions: Flyer started" "transitions: ended on TransitionPanel" \
        "transitions: tour step 10" "transitions: ended on TransitionScreen" \
        "transitions: jingle started" "transitions: tour done" \
        "Application shutdown!"
    grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines (run $run)"
    grep -qE "Sanitizer|runtime error" "$WORK/output.txt" && fail "a sanitizer report (run $run)"
    [ "$FAILED" -eq 0 ] || fail_with_output
    run=$((run + 1))
done
