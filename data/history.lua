-- One of the game scripts the loading runs in a fixed order before "start.lua": the stories.
WriteLog("history.lua ran")

-- The story the estate shows after a level: the shop asks with its tutorial kind and starts what
-- the answer's "typeHistory" and "nameHistory" name. The demo's story is the collector's letter,
-- once the second level has been played.
function StartHall(tutorialKind)
    WriteLog("shop: StartHall " .. tostring(tutorialKind))
    local answer = Message("StartHall")
    if gameInfo:getLocalInt("AbsoluteLevelNumber", 0) == 2 then
        answer:getVariables():setString("typeHistory", "letter")
        answer:getVariables():setString("nameHistory", "Collector1")
    end
    return answer
end

-- The shop hands every story back here when it ends: read to its end ("AfterHistory"), skipped
-- ("SkipHistory"), and first, for a story that leads into a quest, "AfterHistoryToQuest". The demo
-- story goes on from the next level; these only say what ended.
function AfterHistory(story)
    WriteLog("history: after " .. tostring(story))
end

function SkipHistory(story)
    WriteLog("history: skipped " .. tostring(story))
end

function AfterHistoryToQuest(story)
    WriteLog("history: to quest " .. tostring(story))
end
