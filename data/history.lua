-- One of the game scripts the loading runs in a fixed order before "start.lua": the stories.
WriteLog("history.lua ran")

-- The demo's story after each of its first levels, by the number of levels played: the morning
-- paper, the collector's letter, his phone call to the butler, and a story movie.
local storiesAfterLevel = {
    [1] = {kind = "newspaper", name = "FirstNews"},
    [2] = {kind = "letter", name = "Collector1"},
    [3] = {kind = "phone", name = "PhoneCollector"},
    [4] = {kind = "mult", name = "CollectorMovie"},
}

-- A story movie named by the answer starts once the shop has taken the story (after the shop's
-- refresh, which must find the shop alone on top; the movie screen then goes under the shop).
local storyMovieToPlay = nil

-- The story the estate shows after a level: the shop asks with its tutorial kind and starts what
-- the answer's "typeHistory" and "nameHistory" name.
function StartHall(tutorialKind)
    WriteLog("shop: StartHall " .. tostring(tutorialKind))
    local answer = Message("StartHall")
    local story = storiesAfterLevel[gameInfo:getLocalInt("AbsoluteLevelNumber", 0)]
    if story then
        answer:getVariables():setString("typeHistory", story.kind)
        answer:getVariables():setString("nameHistory", story.name)
        if story.kind == "mult" then
            storyMovieToPlay = story.name
        end
    end
    return answer
end

-- Called after the shop's refresh after a level: the story movie the shop was told of plays now.
function PlayStoryAfterLevel()
    if storyMovieToPlay then
        local name = storyMovieToPlay
        storyMovieToPlay = nil
        PlayStoryMovie(name)
    end
end

-- A story movie the shop has ended (its skip-history panel) stops playing under the shop.
local function closeStoryMovie(story)
    if CloseStoryMovie then
        CloseStoryMovie(story)
    end
end

-- The shop hands every story back here when it ends: read to its end ("AfterHistory"), skipped
-- ("SkipHistory"), and first, for a story that leads into a quest, "AfterHistoryToQuest". The demo
-- story goes on from the next level; these only say what ended.
function AfterHistory(story)
    WriteLog("history: after " .. tostring(story))
    closeStoryMovie(story)
end

function SkipHistory(story)
    WriteLog("history: skipped " .. tostring(story))
    closeStoryMovie(story)
end

function AfterHistoryToQuest(story)
    WriteLog("history: to quest " .. tostring(story))
end
