#!/bin/sh
# The end of the game on a fresh user folder with "DevMode" and the game running five times as fast:
# over the hall with the estate's panels in, the typed "{" makes every purchase bought; "Eye" and a
# click bring the panels back, which starts the end game instead: the butler's "EndGame" dialogue
# shows (his script hears "OnShowEndGameDialog"), a click ends it, the hall closes its eyes and the
# end-game panel comes in (read back on screen); a minute of game time later the shop calls
# "StartCreditsFunc". The saved game then holds the history "EndGameEffects".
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
[ "$FAILED" -eq 0 ] || fail_with_output
