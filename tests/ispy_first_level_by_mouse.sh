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
drive_game 780 <<'PY'
shop = shop_road.load_tool(root, "make-shop-catalogue")

# Play: every order as it shows, clicked where the level's probes put its objects, otherwise the
# seats' money spots in turn; presses there also close the statistics screen.
game.play_level_by_mouse(os.path.join(work, "gamedata"))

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
stop_game_keeping_save "$WORK/saved.xml"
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
CASH=$(saved_value Cash)
EARNED=$(grep -oE "shop: back from the level, cash [0-9]+" "$LOG" | tail -n 1 | grep -oE "[0-9]+$")
[ -n "$CASH" ] && [ -n "$EARNED" ] && [ "$CASH" -eq $((EARNED - 100)) ] ||
    fail "the saved cash ${CASH:-missing} is not the level's ${EARNED:-unknown} money less the furniture's 100"
case "$(saved_value GardenProgress)" in
1*) ;;
*) fail "the saved purchase progress does not hold the furniture's first variant: $(saved_value GardenProgress)" ;;
esac

[ "$FAILED" -eq 0 ] || { cat "$WORK/player.txt"; fail_with_output; }
