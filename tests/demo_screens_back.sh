#!/bin/sh
# The demo screens lead back to the first menu, by mouse and by key, without "DevMode": the menu's
# button opens them, their "Back" button returns to the menu, whose button opens them again; Escape
# returns too, and the menu takes the next click. Each way back is logged once, in this order.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
# "Back" is at x 20..219, y 20..83 from the bottom; the menu's button to the demo screens at
# (400, 318) in window pixels. The clicks on the same spot are far apart: two within the
# double-click time make a double click, not a second press.
export QD_TEST_CLICK="$TO_DEMO_SCREENS"
export QD_TEST_CLICKS_AT="40:120,548;80:400,318;160:400,318"
export QD_TEST_KEYS="120:Escape"

start_game
# Up to 180 s for the third press of the menu's button, or until the game ends.
for _ in $(seq 1 720); do
    [ "$(grep -oF "menu: handler got demo press" "$LOG" 2>/dev/null | wc -l)" -ge 3 ] && break
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.25
done
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

python3 - "$LOG" <<'PY' || fail "the demo screens did not lead back to the menu by \"Back\" and by Escape"
import re, sys
log = re.sub(r"<[^>]*>", "\n", open(sys.argv[1], encoding="utf-8", errors="replace").read())
steps = re.findall(r"menu: handler got demo press|demo: handler got back press|demo: handler got Escape|"
                   r"demo: back to the menu", log)
print("steps:", steps)
sys.exit(0 if steps == ["menu: handler got demo press", "demo: handler got back press", "demo: back to the menu",
                        "menu: handler got demo press", "demo: handler got Escape", "demo: back to the menu",
                        "menu: handler got demo press"] else 1)
PY
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
