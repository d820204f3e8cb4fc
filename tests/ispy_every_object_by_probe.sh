#!/bin/sh
# Every object a demo level can order is found by a click on its probe pixel, in the running game,
# by mouse alone: the level $3 (reached through the variant $4, for a player at his third level
# with the level tutorials seen) is played with as many customers as it has objects to order (the
# copy's "customerAtLevel" raised, both groups ordered, no order by another name), so that every
# findable object is ordered once, save the one of each pair that the level start sets aside.
# Each ordered object is clicked at its probe (where it lies on top and no other findable object
# has a pixel) and must then leave that pixel: a click that found another object, or none, leaves
# it there. Between orders the desk's money spots are clicked. Every order the level prepared is
# served, and each object the probes name was ordered or is the partner of an ordered one; then the
# game is stopped (with more customers than orders, the rest of the level only waits for its
# clock, most of the test's frames). With "collector" the level is the variant's collector level:
# its one customer orders the group to collect, and every member of it is clicked.
#   ispy_every_object_by_probe.sh GAME ROOT LEVEL VARIANT [collector]
set -u
GAME=$1
ROOT=$2
LEVEL=$3
VARIANT=$4
COLLECTOR=${5:-}
. "$ROOT/tests/game_test_lib.sh"
need_python3

player_at_level Finder 10000000000000000000 2 2 "$VARIANT"
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:ShowHint("TrainISpyPhoto1")
gameInfo:ShowHint("TrainISpyTermo1")
gameInfo:Save()
LUA
[ -n "$COLLECTOR" ] && printf 'gameInfo:setLocalString("CollectorLevel", "%s")\ngameInfo:Save()\n' "$VARIANT" >>"$DATA/start.lua"
sed -i -e 's/p:setInt("customerAtLevel", .*)$/p:setInt("customerAtLevel", 100)/' \
    -e 's/p:setInt("groupCustomer", .*)$/p:setInt("groupCustomer", 2)/' \
    -e 's/p:setInt("interestingCount", .*)$/p:setInt("interestingCount", 0)/' "$DATA/scripts/ispy.lua"
[ "$(grep -cE 'setInt\("(customerAtLevel", 100|groupCustomer", 2|interestingCount", 0)\)' "$DATA/scripts/ispy.lua")" = 3 ] ||
    fail "the copy's balance values were not changed"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
export LEVEL COLLECTOR
drive_game 900 <<'PY'
import xml.etree.ElementTree as ET
level = os.environ["LEVEL"]
data = os.path.join(work, "gamedata")
probes = {}
for line in open(os.path.join(data, "levels", level + "_probes.txt"), encoding="utf-8"):
    point, _, rest = line.strip().partition("=")
    colour, _, label = rest.partition(":")
    if label and " " not in label:
        probes[label] = (tuple(int(v) for v in point.split(",")), tuple(int(v) for v in colour.split(",")))
level_root = ET.parse(os.path.join(data, "levels", level + ".xml")).getroot()
partner = {}
for pair in level_root.iter("pair"):
    partner[pair.get("objectId1")] = pair.get("objectId2")
    partner[pair.get("objectId2")] = pair.get("objectId1")
group_of = {p.get("objectId"): p.get("group") for p in level_root.find("objects")}

game.menu_to_level()
order = re.compile(r'Customer at -?\d+,-?\d+ waits for "[^"]*":([^<\r\n]*)')
seats = game.money_spots(data)
seen, wanted, ordered, turn = 0, [], [], 0
prepared = re.compile(r"Level %s: \d+ objects, (\d+) orders" % level)
def all_served():
    total = prepared.search(game.log)
    return total and seen == int(total.group(1)) and not wanted
while "ispy: level over" not in game.log and not all_served():
    game.check_running("every order served")
    orders = order.findall(game.log)
    for ids in orders[seen:]:
        for object_id in ids.split():
            if object_id not in probes:
                sys.exit("no probe for the ordered object " + object_id)
            wanted.append(object_id)
            ordered.append(object_id)
    seen = len(orders)
    if game.taken():
        if wanted:
            object_id = wanted.pop(0)
            point, colour = probes[object_id]
            game.click("%d,%d" % point)
            clicked = game.frame()
            while True:
                _path, picture = game.shot()
                if not game.near(picture, point, colour, 6):
                    break
                if game.frame() - clicked > 300:
                    sys.exit("the click on the probe of %s did not take it away" % object_id)
                game.poll()
            print("found", object_id)
        else:
            game.click(seats[turn % len(seats)])
            turn += 1
    time.sleep(0.05)
    game.poll()
total = prepared.search(game.log)
print("orders served: %d of %s" % (seen, total and total.group(1)))
if not total or seen != int(total.group(1)):
    sys.exit("not every order was shown")
expected = probes
if os.environ.get("COLLECTOR"):  # the collected groups' members
    expected = [o for o in probes if group_of.get(o) and group_of.get(o) in {group_of.get(d) for d in ordered}]
    if not expected:
        sys.exit("no group was ordered")
left = sorted(o for o in expected if o not in ordered and partner.get(o) not in ordered)
if left:
    sys.exit("never ordered: " + " ".join(left))
print("every object ordered and found:", len(ordered))
PY
PLAYED=$?
stop_game
[ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"
cat "$WORK/player.txt"
[ "$STATUS" -eq 0 ] || fail "the game's exit status $STATUS"
check_log_order "ISpy-level started: $LEVEL" "ispy: level begins" "Application shutdown!"
for text in "Developer find" "Mouse blocked" "ERROR"; do
    grep -qF "$text" "$LOG" 2>/dev/null && fail "log.htm has \"$text\""
done
[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
