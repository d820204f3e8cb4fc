#!/bin/sh
# A new player's first hidden-object level played by mouse alone, as a player would, on a fresh
# user folder without "DevMode":
#  - the loading screen's click, the menu's "Play" (which makes "Player 1" and opens the level
#    "bufet2" over the shop), the level's start button;
#  - each customer, once seated, shows its order and the log names it ("Customer at X,Y waits for
#    "name": objectIds"); the test clicks each ordered object where the level's data puts it (the
#    level's probes: an opaque pixel of every findable object, in window pixels), then the money
#    spots of the desk's seats (from "ISpySettings.xml") until the pile is collected and the next
#    customer comes;
#  - the last customer served ends the level; presses on the desk close the statistics screen, the
#    shop returns, its "Level" button starts the next level ("kitchen6", from the first iteration
#    list) and its start button begins it.
# The clicks answer what the game logs (QD_TEST_CLICK_FEED: one written when the one before was
# taken), so a loaded machine only slows the run down. No click may miss: the mouse is never
# blocked. The saved game then holds the level passed and the money earned.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
python3 - "$LOG" "$QD_TEST_CLICK_FEED" "$DATA" "$PID" >"$WORK/player.txt" 2>&1 <<'PY'
import os, re, sys, time
import xml.etree.ElementTree as ET

log_path, feed_path, data, pid = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
DEADLINE = time.time() + 480
RETRY = 10.0  # seconds without the awaited answer before a button is clicked again

# The findable objects' opaque pixels ("x,y=r,g,b:objectId"; "... gap" lines are transparent ones).
places = {}
for line in open(os.path.join(data, "levels", "bufet2_probes.txt"), encoding="utf-8"):
    point, _, label = line.strip().partition("=")
    label = label.partition(":")[2]
    if label and " " not in label:
        places[label] = point
# A seat's money spot: 100 units right of and 40 above the customer's point (y up, 600 high).
seats = ["%d,%d" % (int(c.get("x")) + 100, 600 - (int(c.get("y")) + 40))
         for c in ET.parse(os.path.join(data, "ISpySettings.xml")).getroot().iter("Customer")]

log = ""
log_read = 0
written = 0


def poll():
    global log, log_read
    try:
        with open(log_path, "rb") as f:
            f.seek(log_read)
            chunk = f.read()
    except OSError:
        return
    log_read += len(chunk)
    log += chunk.decode("utf-8", "replace")


def check_running(waiting_for):
    try:
        os.kill(pid, 0)
    except OSError:
        sys.exit("the game ended while waiting for: " + waiting_for)
    if time.time() > DEADLINE:
        sys.exit("out of time while waiting for: " + waiting_for)


def taken():
    return log.count("Test click at") >= written


def click(point):
    global written
    with open(feed_path, "a") as f:
        f.write(point + "\n")
    written += 1


def press_until(point, answer, count=1):
    """Clicks point until answer is in the log count times (again only after RETRY seconds)."""
    last = None
    while log.count(answer) < count:
        check_running(answer)
        if taken() and (last is None or time.time() - last > RETRY):
            click(point)
            last = time.time()
        time.sleep(0.05)
        poll()


def wait_for(text):
    while text not in log:
        check_running(text)
        time.sleep(0.05)
        poll()


wait_for("First frame drawn")
press_until("400,590", "loading: handler got StartCross")
wait_for("menu: handler got Layer Init")
press_until("400,228", "menu: handler got play press")
wait_for("ispy: level started")
press_until("350,310", "ispy: level begins")

# Play: every order as it shows, otherwise the seats' money spots in turn (the desk left of the
# scene, where a click is never a miss); presses there also close the statistics screen.
ORDER = re.compile(r'Customer at -?\d+,-?\d+ waits for "[^"]*":([^<\r\n]*)')
orders_seen = 0
wanted = []
turn = 0
while "ispy: level over" not in log:
    check_running("the level's end")
    orders = ORDER.findall(log)
    for ids in orders[orders_seen:]:
        for object_id in ids.split():
            if object_id not in places:
                sys.exit("no place known for the ordered object " + object_id)
            wanted.append(places[object_id])
        print("order:", ids.strip())
    orders_seen = len(orders)
    if taken():
        if wanted:
            click(wanted.pop(0))
        else:
            click(seats[turn % len(seats)])
            turn += 1
    time.sleep(0.05)
    poll()
print("orders served:", orders_seen)

# The shop's "Level" button, then the next level's start button.
press_until("750,36", "shop: next level")
wait_for("ISpy-level started: kitchen6")
press_until("350,310", "ispy: level begins", 2)
print("next level begun")
PY
PLAYED=$?
cp "$SAVED" "$WORK/saved.xml" 2>/dev/null
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"

check_log_order \
    "menu: new player Player 1" \
    "ISpy-level started: bufet2" \
    "ispy: level begins" \
    "Customer at" \
    "ispy: level over, next Kitchen" \
    "shop: next level" \
    "ISpy-level started: kitchen6" \
    "Application shutdown!"
# Every order of the level was shown and served, by mouse: no developer help, no blocked mouse,
# no error line.
ORDERS=$(grep -oE "Level bufet2: [0-9]+ objects, [0-9]+ orders" "$LOG" | grep -oE "[0-9]+ orders" | grep -oE "[0-9]+")
SERVED=$(grep -c "^orders served: ${ORDERS:-none}\$" "$WORK/player.txt")
[ -n "$ORDERS" ] && [ "$ORDERS" -gt 0 ] && [ "$SERVED" -eq 1 ] ||
    fail "the level's ${ORDERS:-unknown number of} orders were not all shown before its end"
for text in "Developer find" "Test key" "Mouse blocked" "ERROR"; do
    grep -qF "$text" "$LOG" 2>/dev/null && fail "log.htm has \"$text\""
done
# The saved game (written at the hand-off) holds the level passed and the money earned.
grep -E 'name="LevelNumber"' "$WORK/saved.xml" 2>/dev/null | grep -qE 'value="1"' ||
    fail "the saved game lacks LevelNumber 1"
CASH=$(grep -E 'name="Cash"' "$WORK/saved.xml" 2>/dev/null | grep -oE 'value="[0-9]+"' | grep -oE "[0-9]+")
[ -n "$CASH" ] && [ "$CASH" -gt 0 ] || fail "the saved game holds no money earned (Cash ${CASH:-missing})"

[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
