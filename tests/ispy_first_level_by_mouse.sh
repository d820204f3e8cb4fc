#!/bin/sh
# A new player's road through the estate and a first hidden-object level by mouse alone, as a player
# would, on a fresh user folder without "DevMode":
#  - the loading screen's click, the menu's "Play" (which makes "Player 1" and opens the hall under
#    the shop's main menu), the main menu's "Play" (the estate's panels come in), the estate's "Play"
#    (the level "bufet2" through the house plan) and the level's start button;
#  - each customer, once seated, shows its order and the log names it ("Customer at X,Y waits for
#    "name": objectIds"); the test clicks each ordered object where the level's data puts it (the
#    level's probes: an opaque pixel of every findable object, in window pixels), then the money
#    spots of the desk's seats (from "ISpySettings.xml") until the pile is collected and the next
#    customer comes;
#  - the last customer served ends the level; presses on the desk close the statistics screen and
#    the shop returns with its tutorial after a first level, which the player clicks through;
#  - a click on the estate row's first slot (the furniture) brings its variants in (read back), a
#    click on the first one buys it; the estate's "Play" starts the next level ("kitchen6", from the
#    first iteration list) and its start button begins it.
# The clicks answer what the game logs and shows (tests/shop_road.py), so a loaded machine only slows
# the run down. No click may miss: the mouse is never blocked. The saved game then holds the level
# passed, the money earned less the furniture's price and the furniture's digit.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$DATA" "$PID" "$WORK" >"$WORK/player.txt" 2>&1 <<'PY'
import os, re, sys, time
import xml.etree.ElementTree as ET

root, log_path, feed_path, data, pid, work = sys.argv[1:7]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road

game = shop_road.Game(root, log_path, feed_path, work, int(pid), 780)
shop = shop_road.load_tool(root, "make-shop-catalogue")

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

game.menu_to_level()

# Play: every order as it shows, otherwise the seats' money spots in turn (the desk left of the
# scene, where a click is never a miss); presses there also close the statistics screen.
ORDER = re.compile(r'Customer at -?\d+,-?\d+ waits for "[^"]*":([^<\r\n]*)')
orders_seen = 0
wanted = []
turn = 0
while "ispy: level over" not in game.log:
    game.check_running("the level's end")
    orders = ORDER.findall(game.log)
    for ids in orders[orders_seen:]:
        for object_id in ids.split():
            if object_id not in places:
                sys.exit("no place known for the ordered object " + object_id)
            wanted.append(places[object_id])
        print("order:", ids.strip())
    orders_seen = len(orders)
    if game.taken():
        if wanted:
            game.click(wanted.pop(0))
        else:
            game.click(seats[turn % len(seats)])
            turn += 1
    time.sleep(0.05)
    game.poll()
print("orders served:", orders_seen)

# Back in the shop: the newspaper of the story, its tutorial, then the furniture's first variant.
game.newspaper_after_level()
game.tutorial_after_first_level()
print("tutorial done")
game.buy(0, 3, 0, shop.icon_picture(0, 0)[24][24][:3])
print("bought")
# The estate's "Play" (its panel comes back once the variants have gone), the next level's start.
game.press_until(shop_road.ESTATE_PLAY, "shop: next level", 2, retry=6.0)
game.wait_for("ISpy-level started: kitchen6")
game.press_until(shop_road.LEVEL_START, "ispy: level begins", 2)
print("next level begun")
PY
PLAYED=$?
stop_game
# The game saves as it ends.
cp "$SAVED" "$WORK/saved.xml" 2>/dev/null
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"

check_log_order \
    "menu: new player Player 1" \
    "shop: main menu" \
    "shop: to the estate" \
    "shop: next level" \
    "ISpy-level started: bufet2" \
    "ispy: level begins" \
    "Customer at" \
    "ispy: level over, next Kitchen" \
    "shop: back from the level, cash " \
    "Tutorial: done after TrainAfterFirstLevel" \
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
# The saved game (written as the game ends) holds the level passed.
grep -E 'name="LevelNumber"' "$WORK/saved.xml" 2>/dev/null | grep -qE 'value="1"' ||
    fail "the saved game lacks LevelNumber 1"
# The cash the shop found after the level, less the furniture's first variant (20 in the catalogue,
# times "priceMul" 5).
saved_value() {
    grep -E "name=\"$1\"" "$WORK/saved.xml" 2>/dev/null | grep -oE 'value="[^"]*"' | sed -e 's/value="//' -e 's/"$//'
}
CASH=$(saved_value Cash)
EARNED=$(grep -oE "shop: back from the level, cash [0-9]+" "$LOG" | tail -n 1 | grep -oE "[0-9]+$")
[ -n "$CASH" ] && [ -n "$EARNED" ] && [ "$CASH" -eq $((EARNED - 100)) ] ||
    fail "the saved cash ${CASH:-missing} is not the level's ${EARNED:-unknown} money less the furniture's 100"
case "$(saved_value GardenProgress)" in
1*) ;;
*) fail "the saved purchase progress does not hold the furniture's first variant: $(saved_value GardenProgress)" ;;
esac

[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
