-- The quests' common script: what follows a quest once the shop is back in the estate.
-- What a finished quest earns: coins for the estate.
local questRewards = { Quest1 = 500, Quest2 = 250, Quest3 = 300, Quest4 = 350 }

function AfterQuest(name)
    WriteLog("AfterQuest " .. name)
    gameInfo:setLocalString("QuestName", "")
    local reward = questRewards[name]
    if reward == nil then return end
    gameInfo:setLocalInt("Cash", gameInfo:getLocalInt("Cash", 0) + reward)
    gameInfo:SetShowHistory(name .. "Rewarded")
    -- The shop's counter shows the new cash, and the reward is kept at once.
    if ShopSend then ShopSend("InitCounter") end
    gameInfo:Save()
    WriteLog("quest reward " .. name .. " " .. reward .. ", cash " .. gameInfo:getLocalInt("Cash", 0))
end
WriteLog("GameQuests.lua ran")
