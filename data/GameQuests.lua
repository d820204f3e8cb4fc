-- The quests' common script: what follows a quest once the shop is back in the estate.
function AfterQuest(name)
    WriteLog("AfterQuest " .. name)
    gameInfo:setLocalString("QuestName", "")
end
WriteLog("GameQuests.lua ran")
