#!/bin/sh
# A purchase arriving on stage (demo hall of tools/demo/make-hall-data under the shop, its panels
# out): a script buys through the shop the furniture ("Mebel", its pieces "Furniture"), whose first
# piece is revealed from the bottom up with sparks and the "BuyJingleLow" jingle; a screenshot three frames after the
# buy and one long after it differ in that piece's area, the second showing the piece's bought
# look; the wave output holds the jingle's tones (392, 490 and 588 Hz); the log holds no report of
# the staging. Then a script lights the fireplace ("StartKaminFire" without a time): its crackle's
# 175 Hz hum reaches the wave output.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
record_sound_to_wave

# The first furniture piece's box (window pixels, origin top-left) and one of its pixels with the
# colour of the bought look, with the places the tool gave them.
piece() {
    python3 - "$ROOT/tools/demo/make-hall-data" "$1" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
x, y = hall.slot(0)
if sys.argv[2] == "box":
    print(f"{x + 8},{600 - (y + hall.PIECE_H - 6)},{x + hall.PIECE_W - 8},{600 - (y + 6)}")
else:
    r, g, b = hall.look_colour(0, 1)
    print(f"{x + 15},{600 - (y + 24)}={r},{g},{b}:bought_piece_top")
PY
}

# The fireplace's first look is bought, so that its chimney is in the room.
cat >>"$DATA/start.lua" <<'LUA'
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Stager")
gameInfo:setActivePlayer("Stager")
gameInfo:SetGardenProgress("01000000000000000000")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
LUA
# At frame 27 a script buys through the shop (which hands the purchase messages to the hall, as its
# variant buttons do); the screenshot during the appearance comes at frame 30, the one after it long
# after (the appearance lasts 1 s of game time); the fire is lit on the way. The purchase brings the
# shop's panels in (the hall asks for them back), and the left one covers the piece: eye mode takes
# them away again before the last screenshot.
cat >>"$DATA/start.lua" <<'LUA'
function TestBuyFurniture()
    WriteLog("test: buy the furniture")
    for _, step in ipairs({{"SetDesignMode"}, {"SetActivePurchase", "0"}, {"Buy", "0"}, {"SetNormalMode"}}) do
        ShopSend(step[1], step[2])
    end
end
LUA
export QD_TEST_LUA='27:TestBuyFurniture()|300:GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("StartKaminFire"))|400:ShopSend("StartEyeMode")'
QD_SCREENSHOT="$WORK/after.png"
QD_SCREENSHOT2="$WORK/during.png"
export QD_SCREENSHOTS_AT="30:$QD_SCREENSHOT2;600:$QD_SCREENSHOT"
start_game
wait_for_files 300 "$QD_SCREENSHOT" "$QD_SCREENSHOT2" || fail "no screenshots during and after the appearance"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "test: buy the furniture" "Screenshot saved: $QD_SCREENSHOT2" "Test script at frame 300" "Screenshot saved: $QD_SCREENSHOT"
if [ -e "$QD_SCREENSHOT" ] && [ -e "$QD_SCREENSHOT2" ]; then
    python3 "$ROOT/tests/region_changed.py" "$QD_SCREENSHOT2" "$QD_SCREENSHOT" "$(piece box)" "first piece" ||
        fail "the first piece looks the same during its appearance and after it"
    # shellcheck disable=SC2046
    python3 "$ROOT/tests/check_pixels.py" "$QD_SCREENSHOT" $(piece pixel) || fail "the first piece does not show its bought look"
fi
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 392,490,588 0.3 || fail "the wave output lacks the appearance's jingle"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 175 0.3 || fail "the wave output lacks the fireplace's crackle"
for report in "AppearObject_Settings.xml" "stateAppear" "has no \"texID2\"" "is not declared" "not found!" "Cannot find file" "does not play"; do
    grep -qF "$report" "$LOG" && fail "log.htm reports: $report"
done
[ "$FAILED" -eq 0 ] || fail_with_output
