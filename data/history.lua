-- One of the game scripts the loading runs in a fixed order before "start.lua". Its subsystem fills
-- it when it lands; until then it only says that it ran.
WriteLog("history.lua ran")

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
