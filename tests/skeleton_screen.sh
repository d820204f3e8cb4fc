#!/bin/sh
# The demo screen's cut-out figure (skeletons/figure.xml, a DemoSkeleton widget) in the real game:
#  - the figure's description is read when the screen is first updated and its first animation
#    starts ("DemoSkeleton: figure plays wave"), with no error in the log;
#  - the figure is drawn where the layer file puts it: its coat's colour (tools/demo/make-demo-skeleton)
#    shows below the swinging arm, in both screenshots;
#  - it moves: the part of the screen where its arm and head swing differs between the screenshots
#    of frames 10 and 30.
set -u
GAME=$1
ROOT=$2
if ! command -v python3 >/dev/null 2>&1; then
    echo "python3 is missing: the screenshots cannot be checked"
    exit 77
fi

. "$ROOT/tests/game_test_lib.sh"
export QD_TEST_CLICK="$TO_DEMO_SCREENS"
export QD_SCREENSHOT="$WORK/screen.png"
export QD_SCREENSHOT2="$WORK/screen2.png"

start_game
wait_for_files 60 "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
stop_game

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order \
    "demo: handler got Layer Init" \
    "DemoSkeleton: figure plays wave" \
    "Screenshot saved: $QD_SCREENSHOT" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
[ -e "$QD_SCREENSHOT2" ] || fail_with_output

# The figure's origin is at (525, 40) from the bottom-left: its coat spans x 525..564 and, in
# window pixels, y 496..559 (the nod lowers it by at most 4). Its arm and head swing above and to
# the right of the coat's top.
for shot in "$QD_SCREENSHOT" "$QD_SCREENSHOT2"; do
    python3 "$ROOT/tests/check_pixels.py" "$shot" "535,540=90,70,160:coat" || FAILED=1
done
python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT" "$QD_SCREENSHOT2" 515,430,640,500 "figure" || FAILED=1

[ "$FAILED" -eq 0 ] || fail_with_output
