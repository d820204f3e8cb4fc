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
. "$ROOT/tests/game_test_lib.sh"
need_python3
take_two_screenshots "$TO_DEMO_SCREENS" 60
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
