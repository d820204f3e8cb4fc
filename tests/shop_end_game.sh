#!/bin/sh
# The end of the game on a fresh user folder with "DevMode" and the game running five times as fast:
# over the hall with the estate's panels in and the whole story told, the typed "{" makes every
# purchase bought; "Eye" and a click bring the panels back, which starts the end game instead: the
# butler's "EndGame" dialogue shows (his script hears "OnShowEndGameDialog"), a click ends it, the
# hall closes its eyes and the end-game panel comes in (read back on screen) with its words above its
# "Continue" (lines of dark ink in the panel, not an empty box); a minute of game time later the
# shop calls "StartCreditsFunc". The saved game then holds the history "EndGameEffects".
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# The estate's panels start in, as the shop's start would bring them.
sed -i -E 's/<(ShopPanel|ShopPanelLeft|ShopPanelRight|MoneyPanel|MenuPanel) time="([0-9.]+)" state="out">/<\1 time="\2" state="in">/' \
    "$DATA/Shop_Settings.xml"
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Finisher")
gameInfo:setActivePlayer("Finisher")
-- The whole story told, every quest rewarded: the end game waits for it once everything is bought.
for _, story in ipairs({"FirstNews", "Quest1Start", "Quest1Rewarded", "Quest2Start", "Quest2Rewarded",
                        "Quest3Start", "Quest3Rewarded", "Quest4Start", "Quest4Rewarded",
                        "Collector1", "PhoneCollector", "CollectorMovie"}) do
    gameInfo:SetShowHistory(story)
end
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
export QD_TEST_TIME_FACTOR=5
export QD_TEST_KEYS="0:={"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"

start_game
drive_game 400 <<'PY'
shop = shop_road.load_tool(root, "make-shop-catalogue")
game.wait_for("First frame drawn")
game.feed("keys")
game.wait_for("Shop: InitShop")
print("everything bought")
# Eye mode and back: the panels would come back for the estate.
game.press_until(shop_road.EYE, "shop: Eye in state 1", retry=6.0)
game.press_until("400,300", "Dialogue started: EndGame", retry=6.0)
print("the closing dialogue shows")
game.wait_taken()
game.press_until("400,300", "Dialogue over: EndGame", retry=6.0)
game.wait_for("Shop: InEndGamePanel")
# The panel (in at (250, 200), y up, 300 x 200) over the hall: its fill left of its caption.
fill = shop.PANEL_FILL
shown = game.shoot_until(lambda p: game.near(p, (300, 250), fill, 6), "the end-game panel")
shutil.copy(shown, os.path.join(work, "end_game_panel.png"))
print("the end-game panel is in")
game.wait_for("StartCreditsFunc")
print("the credits started")
PY
DROVE=$?
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$DROVE" -eq 0 ] || fail "the player stopped: $(tail -n 1 "$WORK/player.txt")"
check_log_order \
    "Test time factor 5" \
    "Shop: KeyPress 123" \
    "Shop: InitShop" \
    "shop: Eye in state 1" \
    "Dialogue started: EndGame" \
    "Velmer_AcceptMessage OnShowEndGameDialog" \
    "Dialogue over: EndGame" \
    "Shop: StartCloseEyes" \
    "Shop: InEndGamePanel" \
    "Velmer_AcceptMessage OnEndGameEffectsReady" \
    "StartCreditsFunc" \
    "Application shutdown!"
grep -F "LUA: Error in call " "$LOG" 2>/dev/null | grep -qv "SetPermanentItems" && fail "a script failed"
grep -qF 'EndGameEffects' "$SAVED" 2>/dev/null || fail "the saved game lacks the history EndGameEffects"
# The panel's words: lines of the caption's cream ink (texts/shop.xml "ShopEndGameTitle") on the dark
# panel (window x 250 to 550, rows 200 to 400) above the button (the panel may still be sliding the
# last units in).
python3 - "$ROOT/tests" "$WORK/end_game_panel.png" <<'PY' || fail "the end-game panel shows no words"
import sys
sys.path.insert(0, sys.argv[1])
from check_pixels import read_png
width, height, channels, rows = read_png(sys.argv[2])
INK = (0xff, 0xf0, 0xc8)
inked = [sum(1 for x in range(262, 538) if sum(abs(rows[y][x * channels + c] - INK[c]) for c in range(3)) < 90)
         for y in range(205, 395)]
lines, inside = 0, False
for count in inked:
    if count and not inside:
        lines += 1
    inside = count > 0
print("ink pixels %d in %d lines" % (sum(inked), lines))
sys.exit(0 if sum(inked) >= 300 and lines >= 3 else 1)
PY
[ "$FAILED" -eq 0 ] || fail_with_output
