#!/bin/sh
# A won level's end in the real game: the level "bufet2" is started with its start button, given
# money and won (every customer served) by a script; then "Level complete" shows over the scene,
# the statistics butler slides in and the sheet rolls its figures in; a press on a sheet button
# reaches the layer's script as its "press"; the press after the sheet's 7 s lets the butler leave,
# and the level ends into the "Shop" layer with the level's total added to the cash, and the log has
# no error line.
#
# From the win on, every frame is made slow (a sleeping script), so that each frame counts as the
# longest frame, 0.1 s: frame numbers are then times.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

printf '\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"

# The frame of the win; the level's end and the statistics screen are timed from it.
WIN=8
LAST=$((WIN + 165))
slow=$SLOW_FRAME
# The layer's handler, wrapped to log the presses it hears.
listen='local handler = ISpyFieldHandler ISpyFieldHandler = function(m) if m:getData() == "press" then WriteLog("test: press from " .. m:getPublisher()) end handler(m) end'
win='local l = GUI:getLayer("ISpyField"):getWidget("ISpyField") local m = Message("AddISpyMoney") m:getVariables():setInt("money", 120) l:AcceptMessage(m) WriteLog("test: cash before " .. gameInfo:getLocalInt("Cash", 0)) for i = 1, 20 do l:AcceptMessage(Message("Find Item")) end'
report='WriteLog("test: cash after " .. gameInfo:getLocalInt("Cash", 0) .. ", level total " .. gameInfo:getLocalInt("MoneyInLevel", 0))'
chunks="$((WIN - 2)):$listen|$WIN:$win $slow"
frame=$((WIN + 1))
while [ "$frame" -le "$LAST" ]; do
    chunks="$chunks|$frame:$slow"
    frame=$((frame + 1))
done
chunks="$chunks|$((LAST + 1)):$report"
export QD_TEST_LUA="$chunks"
# The sheet's first button, 10 units inside its corner (its position is relative to the sheet's
# origin (400, 120)), in window pixels; empty without one.
BUTTON_AT=$(python3 -c '
import sys, xml.etree.ElementTree as E
b = E.parse(sys.argv[1]).getroot().find("Button")
p = b.find("position") if b is not None else None
if p is not None:
    print("%d,%d" % (400 + int(p.get("x", 0)) + 10, 600 - (120 + int(p.get("y", 0)) + 10)))
' "$DATA/Statistics.xml")
# The start button, then (window pixels) the sheet's button while it shows and a press on the
# scene after the sheet's 7 s.
export QD_TEST_CLICK="350,310"
CLICKS="$((WIN + 152)):400,300"
[ -n "$BUTTON_AT" ] && CLICKS="$((WIN + 140)):$BUTTON_AT;$CLICKS"
export QD_TEST_CLICKS_AT="$CLICKS"
# Before the win, the banner (2.5 s after the win: each letter waits up to 0.5 s, then plays for
# 4 s and stands still from a third to two thirds of it), the butler sliding in (the banner is done
# 4.1 to 4.6 s after the win), the sheet rolling its figures (twice, 0.6 s apart) and the shop.
export QD_SCREENSHOTS_AT="$((WIN - 1)):$WORK/before.png;$((WIN + 25)):$WORK/banner.png;$((WIN + 52)):$WORK/appearing.png;$((WIN + 85)):$WORK/rolling1.png;$((WIN + 91)):$WORK/rolling2.png;$((WIN + 130)):$WORK/sheet.png;$((LAST + 3)):$WORK/shop.png"

start_game
wait_for_files 300 "$WORK/shop.png" || fail "the run did not reach the shop"
wait_for_log_line "test: cash after" || fail "no cash after the level"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order \
    "ISpy-level started: bufet2" \
    "ispy: level begins" \
    "test: cash before" \
    "ispy: level over" \
    "shop: cash" \
    "test: cash after" \
    "Application shutdown!"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
grep -qF "ISpy-level banner: Level complete!" "$LOG" || fail "the won level's banner does not say it is complete"

before=$(grep -o 'test: cash before [0-9]*' "$LOG" | grep -o '[0-9]*$')
after=$(grep -o 'test: cash after [0-9]*' "$LOG" | grep -o '[0-9]*$')
total=$(grep -o 'level total [0-9]*' "$LOG" | grep -o '[0-9]*$')
echo "cash before $before, after $after, level total $total"
[ -n "$total" ] && [ "$total" -gt 0 ] || fail "the level's total is not positive"
[ -n "$before" ] && [ -n "$after" ] && [ $((after - before)) -eq "$total" ] || fail "the cash did not grow by the level's total"

check() {
    python3 "$ROOT/tests/check_pixels.py" "$@" >"$WORK/check.txt" || { cat "$WORK/check.txt"; FAILED=1; }
}
# "Level complete!" in white letters over the scene at (490, 305) (window y 295 and above).
check "$WORK/banner.png" "380,260,600,300=255,255,255:banner letters"
# The butler's suit at the right edge while he slides in, and seated: his suit, shirt and face.
SUIT=40,44,70
check "$WORK/appearing.png" "740,540,800,600=$SUIT:suit sliding in"
check "$WORK/sheet.png" "700,520,760,600=$SUIT:suit" "690,330,700,360=240,240,235:shirt"
# The scene before the win has none of it (the banner's and the butler's places). White things of
# the scene may lie where the banner comes: its letters add at least 20 white pixels to them.
WHITE=$(python3 - "$ROOT" "$WORK/before.png" "$WORK/banner.png" <<'PY'
import os, sys
sys.path.insert(0, os.path.join(sys.argv[1], "tests"))
from check_pixels import read_png
for path in sys.argv[2:]:
    _w, _h, channels, rows = read_png(path)
    print(sum(1 for y in range(260, 300) for x in range(380, 600)
              if all(c >= 215 for c in rows[y][x * channels:x * channels + 3])))
PY
)
BEFORE=${WHITE%%[!0-9]*}
AFTER=${WHITE##*[!0-9]}
[ -n "$BEFORE" ] && [ -n "$AFTER" ] && [ "$AFTER" -ge $((BEFORE + 20)) ] ||
    fail "the banner's letters are not new white over the scene: $(echo "$WHITE" | tr "\n" " ")"
if python3 "$ROOT/tests/check_pixels.py" "$WORK/before.png" "700,520,760,600=$SUIT" >/dev/null 2>&1; then
    fail "the butler's suit before the win"
fi
# The figures roll: the money rows (right-aligned at x 530, y 290 and 250) change between two
# frames 0.6 s apart.
python3 "$ROOT/tests/region_changed.py" "$WORK/rolling1.png" "$WORK/rolling2.png" 450,290,540,360 "rolling figures" \
    || FAILED=1
if [ -n "$BUTTON_AT" ]; then
    grep -qF "test: press from" "$LOG" || fail "the sheet's button did not post its press"
fi

[ "$FAILED" -eq 0 ] || fail_with_output
