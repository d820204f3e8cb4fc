#!/bin/sh
# A new player's first hidden-object level, from the menu through the shop to the shop again, and a
# purchase there, on a fresh user folder with "DevMode":
#  - the loading screen's click, then the menu's "Play" (no profile exists: it makes "Player 1"),
#    which opens the hall under the shop's main menu; its "Play" brings the estate's panels in, and
#    the estate's "Play" the level "bufet2" (the first variant of the first iteration list) through
#    the house plan; the level's start button begins it;
#  - the typed "+" serves every waiting customer; clicks on the seats' money spots collect the piles
#    they leave, which frees the seats for the next customers;
#  - the last customer served ends the level: the money is tallied into "Cash", the level counters
#    rise, the shop returns and the next level is chosen from the first iteration list's level 1
#    (the variant "Kitchen", which starts with "kitchen6");
#  - while the game still runs, the saved game holds the progress (it is written at the hand-off,
#    not only on quit) and the player's history file for "bufet2" exists;
#  - the story's newspaper comes and is clicked away; the shop's tutorial after a first level is
#    clicked through; a click on the estate row's first
#    slot (the furniture) brings its variants in, clicks on the first buy it; eye mode shows the
#    hall without the panels, the furniture in its bought look (read back); the saved cash fell by
#    the price and the purchase progress holds the variant's digit;
#  - back from eye mode, "Design" opens the design row, whose scroll arrows lie clear of its slots;
#    the furniture's slot, the first the row shows, brings its styles; the pointer rests on the
#    third, then moves onto the second and clicks in one frame: nothing is paid until the second's
#    price has been drawn ("Shop: price 15 shown for style 2"); the pointer rests on the first, the
#    room's own ("Bought"), then moves back onto the second and clicks in one frame: again nothing
#    is paid until the second's price is drawn, and the next click pays it (the estate's purchase
#    above likewise: its first click brings the price, the next pays); the row's "Back" returns to
#    the estate; the estate's "Play" starts "kitchen6".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

USER_FOLDER="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow"
# The statistics table "HO" records the level's figures (its money tally among them).
printf '\ngameInfo:setBool("DevMode", true)\ngameInfo:setBool("IsSaveStat", true)\n' >>"$DATA/start.lua"

# The road is clicked through the feed (tests/shop_road.py): the loading screen, the menu's "Play",
# the shop's main menu and the estate's "Play", the level's start button; then the money spots of
# the three seats (the desk, left of the scene: clicks there never count as misses), round and
# round, which close the statistics screen after the level too. The typed "+" serves the customers;
# it is typed only while the level runs: in the shop, with "DevMode", "+" buys the next purchase.
# The game itself stops the keys at the level's end line (the feed's "keys until"), seconds before
# the shop returns: a "nokeys" written once the test saw the level over came frames late, and the
# "+" typed meanwhile bought the estate.
serve_level_by_keys

start_game
python3 - "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$PID" "$WORK" "$SAVED" "$USER_FOLDER" >"$WORK/player.txt" 2>&1 <<'PY'
import os, shutil, sys, time

root, log_path, feed_path, pid, work, saved, user_folder = sys.argv[1:8]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road

game = shop_road.Game(root, log_path, feed_path, work, int(pid), 780)
shop = shop_road.load_tool(root, "make-shop-catalogue")
hall = shop_road.load_tool(root, "make-hall-data")

game.menu_to_level()
game.feed("keys until ISpy-level ends")
game.play_level_by_keys()
# The hand-off saves at once: the saved game and the statistics table as the shop returns (waited
# for up to ten seconds of game time).
saved_by = game.frame() + 600
while game.frame() < saved_by:
    if 'name="LevelNumber" type="int" value="1"' in open(saved, encoding="utf-8", errors="replace").read():
        break
    game.check_running("the saved game of the shop's return")
    time.sleep(0.1)
shutil.copy(saved, os.path.join(work, "saved_at_shop.xml"))
if os.path.exists(os.path.join(user_folder, "Log", "UN-0", "ho.txt")):
    shutil.copy(os.path.join(user_folder, "Log", "UN-0", "ho.txt"), os.path.join(work, "ho.txt"))
print("history files:", " ".join(os.listdir(os.path.join(user_folder, "levels"))))

# The newspaper the story brings after a first level, the shop's tutorial, then the furniture's first variant.
game.newspaper_after_level()
game.tutorial_after_first_level()
game.buy(0, 3, 0, shop.icon_picture(0, 0)[24][24][:3])
print("bought")
# The furniture's first piece shows its bought look above the shop's panels (its reveal takes two
# seconds); only then is "Eye" pressed, until the shop takes it: a press while the purchase still
# plays is not taken. Eye mode takes the panels away and the piece stays; a press brings them back.
x, y = hall.slot(0)
piece = (x + 15, 600 - (y + 24))
look = hall.look_colour(0, 1)
game.shoot_until(lambda p: game.near(p, piece, look, 6), "the bought furniture in view")
game.press_until(shop_road.EYE, "shop: Eye in state 1", retry=6.0)
shown = game.shoot_until(lambda p: game.near(p, piece, look, 6), "the bought furniture in eye mode")
shutil.copy(shown, os.path.join(work, "eye.png"))
print("eye mode shows the furniture")
game.wait_taken()
game.click("400,300")
# The design row and back: the left panel's "Back" shows only in design mode (the shop's state 2).
game.press_until(shop_road.DESIGN, "shop: Design in state 1", retry=6.0)
# The design row, once in (its panel slides for 0.4 s): the left scroll arrow, grey while the row
# stands at its start, lies clear of the first slot shown (its cell at x 174..258, y 505..585).
game.wait_frames(60)
design_path, design = game.shot()
shutil.copy(design_path, os.path.join(work, "design.png"))
covered = [(x, y) for y in range(505, 586) for x in range(174, 259) if game.near(design, (x, y), (120, 120, 120), 8)]
if covered:
    sys.exit("the design row's left arrow lies on its first slot at %d,%d" % covered[0])
# A restyle is paid for only once its price has been drawn, however fast the hand. The furniture's
# slot, first in the row (the only one bought: the others show a lock), clicked, brings its styles
# in (the first, bought, is disabled); the pointer rests on the third until its tip is in with its
# price, then moves onto the second and clicks in the same frame (a fed click is a move and a
# click): that click pays nothing and brings the second's price in; once drawn ("Shop: price ...
# shown for style 2"), the next click pays it.
FIRST_DESIGN_SLOT = "216,545"
style2, style3 = shop_road.variant_place(3, 1), shop_road.variant_place(3, 2)
game.wait_taken()
game.press_until(FIRST_DESIGN_SLOT, "Shop: CrossBuyMode", game.log.count("Shop: CrossBuyMode") + 1, retry=3.0)
game.shoot_until(lambda p: game.near(p, style3, shop.icon_picture(0, 2)[24][24][:3], 40), "the furniture's styles")
game.wait_frames(60)
game.feed("move:%d,%d" % style3)
game.wait_for("Test move to %d,%d" % style3)
game.wait_frames(60)
paid = game.log.count("Shop: paid ")


# A click on the second style in the frame that reaches it pays nothing: what the tip showed last
# was not its price.
def click_style2_paying_nothing(why):
    game.click("%d,%d" % style2)
    game.wait_taken()
    game.wait_frames(60)
    if game.log.count("Shop: paid ") > paid:
        sys.exit("the second style was paid for by the click that " + why + ": "
                 + game.log[game.log.rfind("Shop: paid "):].split("<", 1)[0])


click_style2_paying_nothing("reached it, its price never drawn")
game.wait_for("shown for style 2")
# The price tip is on screen: its cream (tools/demo/make-shop-catalogue "HintMarket").
_, priced = game.shot()
if sum(1 for px in range(0, 800, 4) for py in range(0, 600, 4) if game.near(priced, (px, py), (250, 240, 205), 6)) < 100:
    sys.exit("no price tip on screen after the second style's price was logged as shown")
# Then half a second on the first style, the one the room has: its tip says "Bought" in place of a
# price (the log's "Shop: style 1 shown as bought" is checked at the end). Back onto the second with
# a click in the same frame: "Bought" was on screen, so nothing is paid and the second's price comes
# in again; the next click pays it.
style1 = shop_road.variant_place(3, 0)
game.feed("move:%d,%d" % style1)
game.wait_for("Test move to %d,%d" % style1)
game.wait_frames(30)
click_style2_paying_nothing("came back to it from \"Bought\"")
game.wait_for("shown for style 2", 2)
if not game.pay_for_style("%d,%d" % style2):
    sys.exit("the second style, its price on show, was not paid for")
print("restyle paid after its price was drawn")
game.wait_frames(120)
game.press_until(shop_road.BACK, "shop: Back in state 2", retry=6.0)
game.press_until(shop_road.ESTATE_PLAY, "shop: next level", 2, retry=6.0)
game.wait_for("ISpy-level started: kitchen6")
print("next level started")
PY
DROVE=$?
stop_game_keeping_save "$WORK/saved_at_end.xml"

[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
HISTORY_FILES=$(grep "^history files:" "$WORK/player.txt")
check_log_order \
    "menu: new player Player 1" \
    "shop: main menu" \
    "shop: to the estate" \
    "shop: next level" \
    "ISpy-level started: bufet2" \
    "ispy: level started: Buffet" \
    "ispy: level begins" \
    "Developer find at seat" \
    "ISpy-level ends" \
    "Test keys end after: ISpy-level ends" \
    "ispy: level over, next Kitchen" \
    "shop: back from the level, cash " \
    "history: after FirstNews" \
    "Tutorial: done after TrainAfterFirstLevel" \
    "Shop: price 100 shown for style 1" \
    "Shop: paid 100 for style 1" \
    "shop: Eye in state 1" \
    "shop: Design in state 1" \
    "Shop: price 15 shown for style 2" \
    "Shop: style 1 shown as bought" \
    "Shop: paid 15 for style 2" \
    "shop: Back in state 2" \
    "ISpy-level started: kitchen6" \
    "Application shutdown!"
# The serving "+" stays in the level: in the shop it would have bought a purchase.
grep -qF "Shop: KeyPress" "$LOG" && fail "a typed key reached the shop"
# With "DevMode" the loading screen asks for the debug layer "DebugLayer", which the demo does not
# define: that one error line is expected.
ERRORS=$(grep -oF "ERROR" "$LOG" 2>/dev/null | wc -l)
[ "$ERRORS" -gt "$(grep -oF "DebugLayer" "$LOG" 2>/dev/null | wc -l)" ] && fail "log.htm has error lines"

# The level's total as the tally recorded it in the statistics table "HO" (keys, then one row per
# level, fields ended by ";"); a new player starts with no cash, so the saved cash is that total.
TOTAL=$(python3 - "$WORK/ho.txt" <<'PY' 2>/dev/null
import sys
rows = [line.rstrip("\r\n").split(";") for line in open(sys.argv[1], encoding="utf-8") if ";" in line]
print(rows[-1][rows[0].index("TotalMoney")], rows[-1][rows[0].index("time")])
PY
)
PLAYED=${TOTAL#* }
TOTAL=${TOTAL%% *}
[ -n "$TOTAL" ] && [ "$TOTAL" -gt 0 ] || fail "the statistics table holds no level total: $(cat "$WORK/ho.txt" 2>/dev/null)"
# The level's clock closed at its end: the time played is recorded.
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 1 else 1)" "$PLAYED" 2>/dev/null ||
    fail "the statistics table records no time played: ${PLAYED:-nothing}"
if [ -f "$WORK/saved_at_shop.xml" ]; then
    # The saved game is one element per variable: name, type, value.
    for pair in "LevelNumber=1" "AbsoluteLevelNumber=1" "Cash=$TOTAL" "LevelName=Kitchen"; do
        name=${pair%%=*}
        value=${pair#*=}
        grep -E "name=\"$name\"" "$WORK/saved_at_shop.xml" | grep -qE "value=\"$value\"" ||
            fail "the saved game at the shop lacks $name = $value: $(grep -E "name=\"$name\"" "$WORK/saved_at_shop.xml")"
    done
    grep -qF '<ActivePlayer name="Player 1"' "$WORK/saved_at_shop.xml" || fail "the saved game's active player is not Player 1"
else
    fail "no saved game was written by the time the shop returned"
fi
# The purchase: the furniture's first variant costs 100 (20 in the catalogue, times "priceMul" 5); its
# restyle to the second from its slot, the whole set, 15 (its design price 3 times 5). Each paid once.
CASH=$(saved_value Cash "$WORK/saved_at_end.xml")
[ -n "$CASH" ] && [ -n "$TOTAL" ] && [ "$CASH" -eq $((TOTAL - 115)) ] ||
    fail "the saved cash ${CASH:-missing} is not the level's ${TOTAL:-unknown} less the furniture's 100 and its restyle's 15"
[ "$(grep -oF "Shop: paid " "$LOG" | wc -l)" -eq 2 ] || fail "log.htm has not two payments: $(grep -o "Shop: paid [^<]*" "$LOG")"
case "$(saved_value GardenProgress "$WORK/saved_at_end.xml")" in
2*) ;;
*) fail "the saved purchase progress does not hold the furniture's second style: $(saved_value GardenProgress "$WORK/saved_at_end.xml")" ;;
esac
case "$HISTORY_FILES" in
*_bufet2.dat*) ;;
*) fail "no history file for bufet2 in the user folder (found: $HISTORY_FILES)" ;;
esac

[ "$FAILED" -eq 0 ] || fail_with_output
