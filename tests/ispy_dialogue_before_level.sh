#!/bin/sh
# The dialogue before a hidden-object level, in the real game: the level "bufet2" is given the demo
# dialogue "BufetBefore" (three phrases that move on only by clicks, its script logging each phrase
# that ends) in the copy of "Levels.xml"; the layer "ISpyField" opens and its start button begins
# the level, which starts the dialogue:
#  - read back from the screen: the shade and the butler's window (avatar left) when the dialogue
#    opens, the guest's window (avatar right) once a click moved on, and neither once it closed;
#  - clicks move it on: the log shows "KillTrainWindow" for each phrase, in order, then the end;
#  - the level plays only after "OnKillDialog": three clicks that hit nothing then block the mouse
#    ("MaxClicks" 2), which no click during the dialogue did.
# Screenshots and clicks answer what the game logs (QD_TEST_CLICK_FEED), so a loaded machine only
# slows the run down.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

sed -i 's|<level id="bufet2" |<level id="bufet2" dialog="BufetBefore" |' "$DATA/Levels.xml"
grep -qF 'dialog="BufetBefore"' "$DATA/Levels.xml" || fail "the copy of Levels.xml gives bufet2 no dialogue"
sed -i 's|<MaxClicks value="[0-9]*"/>|<MaxClicks value="2"/>|' "$DATA/ISpySettings.xml"
printf '\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
python3 - "$LOG" "$QD_TEST_CLICK_FEED" "$WORK" "$PID" "$ROOT/tests" >"$WORK/player.txt" 2>&1 <<'PY'
import os, sys, time

log_path, feed_path, work, pid = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
sys.path.insert(0, sys.argv[5])
from check_pixels import read_png
DEADLINE = time.time() + 240
shots = 0

def log_text():
    try:
        return open(log_path, encoding="utf-8", errors="replace").read()
    except OSError:
        return ""

def alive():
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False

def wait_for(text, seconds=120):
    end = min(DEADLINE, time.time() + seconds)
    while time.time() < end and alive():
        if text in log_text():
            return True
        time.sleep(0.1)
    return False

def feed(line):
    with open(feed_path, "a") as f:
        f.write(line + "\n")

def shot(name):
    global shots
    shots += 1
    path = os.path.join(work, "%s_%d.png" % (name, shots))
    feed("shot:" + path)
    return path if wait_for("Screenshot saved: " + path, 30) else None

# Window pixels (from the top-left) of the two windows' bubbles and of a patch of the scene that
# neither window covers, where only the shade can change anything.
LEFT_BUBBLE = (180, 120, 340, 220)
RIGHT_BUBBLE = (490, 300, 620, 400)
SCENE = (640, 40, 760, 100)

decoded = {}

def pixels(path, box):
    if path not in decoded:
        decoded[path] = read_png(path)
    width, height, channels, rows = decoded[path]
    x0, y0, x1, y1 = box
    return [tuple(rows[y][x * channels:x * channels + 3]) for y in range(y0, y1) for x in range(x0, x1)]

def changed(path, base, box):
    """How many pixels of the box differ clearly from the baseline."""
    return sum(1 for a, b in zip(pixels(path, box), pixels(base, box)) if max(abs(a[i] - b[i]) for i in range(3)) > 40)

def darker(path, base, box):
    """How much darker the box is on average (0..255)."""
    a, b = pixels(path, box), pixels(base, box)
    return sum(sum(q) - sum(p) for p, q in zip(a, b)) / (3.0 * len(a))

def report(name, path, base):
    print("%s: %s left %d right %d darker %.1f" % (name, os.path.basename(path), changed(path, base, LEFT_BUBBLE),
          changed(path, base, RIGHT_BUBBLE), darker(path, base, SCENE)))

def until(name, base, wanted, frames=1200):
    """Screenshots one after another until one shows the wanted moment, for up to `frames` frames
    of game time; its path, or None."""
    end = frame() + frames
    while frame() < end and time.time() < DEADLINE and alive():
        path = shot(name)
        if path:
            report(name, path, base)
            if wanted(path):
                return path
        time.sleep(0.2)
    return None

def click_until(text, clicks=20):
    """Clicks in the scene once a second of game time until the log shows the text."""
    for _ in range(clicks):
        feed("400,300")
        next_click = frame() + 60
        while frame() < next_click and time.time() < DEADLINE and alive():
            if text in log_text():
                return True
            time.sleep(0.05)
    return text in log_text()

def frame():
    """The last frame the game drew (the feed's frame file)."""
    try:
        with open(feed_path + ".frame") as f:
            return int(f.read().strip() or 0)
    except (OSError, ValueError):
        return 0

def miss_until(text, frames=20, seconds=120):
    """Clicks in the scene every `frames` frames of game time until the log shows the text: wild
    clicking is counted in game time, which a fast machine runs faster than the wall clock."""
    end = time.time() + seconds
    while time.time() < end and alive():
        feed("400,300")
        next_click = frame() + frames
        while frame() < next_click and time.time() < end and alive():
            if text in log_text():
                return True
            time.sleep(0.05)
        if text in log_text():
            return True
    return False

# A window covers some 12000 pixels of its box.
BIG = 5000
SMALL = 1000
if not wait_for("ispy: level started: Buffet"):
    sys.exit("the level was not prepared")
base = shot("before_button")
feed("350,310")
if not wait_for("Dialogue started: BufetBefore"):
    sys.exit("the dialogue did not start")
before = base
opened = until("open", before, lambda p: changed(p, before, LEFT_BUBBLE) > BIG and darker(p, before, SCENE) > 4)
print("open:", opened)
if not click_until("KillTrainWindow BufetBefore1"):
    sys.exit("no click ended the first phrase")
shown = until("shown", before, lambda p: changed(p, before, RIGHT_BUBBLE) > BIG)
print("shown:", shown)
if not click_until("KillTrainWindow BufetBefore2"):
    sys.exit("no click ended the second phrase")
if not click_until("KillTrainWindow BufetBefore3"):
    sys.exit("no click ended the third phrase")
if not wait_for("Dialogue over: BufetBefore", 30):
    sys.exit("the dialogue did not end")
# (A few pixels differ from the baseline anyway: the start button was still shown in it.)
closed = until("closed", before, lambda p: changed(p, before, LEFT_BUBBLE) < SMALL
               and changed(p, before, RIGHT_BUBBLE) < SMALL and abs(darker(p, before, SCENE)) < 2)
print("closed:", closed)
# The level plays: clicks in the scene that hit nothing are misses now.
if not miss_until("Mouse blocked"):
    sys.exit("the level did not take clicks after the dialogue")
print("done")
PY
RESULT=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$RESULT" -eq 0 ] || fail "the dialogue run failed: $(tail -n 1 "$WORK/player.txt")"
grep -q "^open: .*png" "$WORK/player.txt" || fail "no screenshot showed the shade and the butler's window"
grep -q "^shown: .*png" "$WORK/player.txt" || fail "no screenshot showed the guest's window"
grep -q "^closed: .*png" "$WORK/player.txt" || fail "no screenshot showed the dialogue closed"

check_log_order \
    "ISpy-level started: bufet2" \
    "Dialogue started: BufetBefore" \
    "ispy: level begins" \
    "KillTrainWindow BufetBefore1" \
    "KillTrainWindow BufetBefore2" \
    "KillTrainWindow BufetBefore3" \
    "Dialogue over: BufetBefore" \
    "Mouse blocked for 3 s" \
    "Application shutdown!"
[ "$(grep -oF "KillTrainWindow" "$LOG" 2>/dev/null | wc -l)" = 3 ] || fail "not one KillTrainWindow per phrase"
[ "$(grep -oF "Mouse blocked" "$LOG" 2>/dev/null | wc -l)" = 1 ] || fail "the mouse was not blocked exactly once"
grep -qF "ERROR" "$LOG" 2>/dev/null && fail "log.htm has error lines"

[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
