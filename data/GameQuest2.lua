-- The second quest, a short one in the garden: the butler wants a flower.
function Quest2Start() WriteLog("Quest2Start"); gameInfo:setLocalString("QuestName", "Quest2") end
function Quest2Finish() WriteLog("Quest2Finish") end
function Quest2ItemUserGet(name) WriteLog("Quest2ItemUserGet " .. name) end
function Quest2ClickOnVelmer() WriteLog("Quest2ClickOnVelmer") end
function Quest2VelmerUseItem(name)
    WriteLog("Quest2VelmerUseItem " .. name)
    FinishQuest()
end
WriteLog("GameQuest2.lua ran")
