#!/bin/sh
# A quest in the real game, with "DevMode": over the hall with the shop on screen, a test chunk
# sends the shop "QuestMode" and starts "Quest1"; the script hands the player the wrench and the
# vase, which fly into the quest panel's first two slots (read back through "QuestItemGetX"); then
# "FinishQuest": the shop ends the quest, "…Finish" runs, and the shop hears "InitShopAfterQuest"
# and then "EndQuestMode" with the quest's name, which calls the scripts' "AfterQuest", in that order.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

# The shop is drawn over the layer's stand-in strip.
sed -i -e '/<Shop name="Shop"\/>/d' -e 's|</Controls>|  <Shop name="Shop"/>\n    </Controls>|' "$DATA/layers/shop.xml"
cat >>"$DATA/start.lua" <<'LUA'
gameInfo:setBool("DevMode", true)
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Quester")
gameInfo:setActivePlayer("Quester")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
function questTestGive(name)
    local v = VariableSet()
    v:setString("name", name)
    QuestItemUserGet(v)
end
function questTestX(name)
    local v = VariableSet()
    v:setString("name", name)
    return QuestItemGetX(v)
end
LUA
START='GUI:getLayer("Shop"):getWidget("Shop"):AcceptMessage(Message("QuestMode")); StartQuest("Quest1")'
GIVE='questTestGive("Wrench"); questTestGive("Vase")'
READ='WriteLog("test: panel " .. questTestX("Wrench") .. " " .. questTestX("Vase"))'
export QD_TEST_LUA="30:$START|40:$GIVE|200:$READ|210:FinishQuest()"
start_game
wait_for_log_line "Shop: EndQuestMode Quest1" || fail "the quest did not end"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
check_log_order "Shop: QuestMode" "Quest1Start" "Quest1ItemUserGet Wrench" "Quest1ItemUserGet Vase" \
    "test: panel 210 290" "Quest1Finish" "Shop: InitShopAfterQuest" "Shop: EndQuestMode Quest1" "AfterQuest Quest1"
# (A new player's "SetPermanentItems" is not the quests' script.)
grep -F "LUA: Error in call " "$LOG" 2>/dev/null | grep -qv "SetPermanentItems" && fail "a quest script failed"
[ "$FAILED" -eq 0 ] || fail_with_output
