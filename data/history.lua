-- One of the game scripts the loading runs in a fixed order before "start.lua": the stories.
WriteLog("history.lua ran")

-- The demo's story after each of its first levels, by the number of levels played: the morning
-- paper, then the four quests, each led in by its story movie (the shop starts no skip panel for a
-- quest start, and stays in its mode when the movie ends; AfterHistoryToQuest then begins the
-- quest), then the collector's letter, his phone call to the butler and a story movie. A player who
-- serves every customer on his first heart can buy his last purchase after the fifth level
-- (tools/demo/count-levels-to-end); the end game still waits until the whole story is told
-- (StoryIsTold), so he plays on, with nothing left to buy, to the collector's film.
local storiesAfterLevel = {
    [1] = {kind = "newspaper", name = "FirstNews"},
    -- The first quest, in the hall: the door, the pipe, the chest and the butler's and the dog's
    -- wishes; the second, in the hall: flowers for the butler; the third, in the garden: a bird
    -- house for the old tree; the fourth, in the hall: the evening fire.
    [2] = {kind = "mult", name = "Quest1Start"},
    [3] = {kind = "mult", name = "Quest2Start"},
    [4] = {kind = "mult", name = "Quest3Start"},
    [5] = {kind = "mult", name = "Quest4Start"},
    [6] = {kind = "letter", name = "Collector1"},
    [7] = {kind = "phone", name = "PhoneCollector"},
    [8] = {kind = "mult", name = "CollectorMovie"},
}

-- A quest's start story begins its quest when it ends.
local function isQuestStart(name)
    return string.match(name, "^Quest%dStart$") ~= nil
end

-- Whether a part of the story is told. The shop marks a story shown as it starts it and saves the
-- game at once, so the mark is kept whatever stop (the window closed, SIGTERM, SIGKILL) comes at
-- any moment after that. The paper, the letter, the call and the collector's film count from
-- their start: one the player skipped or left by stopping the game is not told again. A quest's
-- start story counts only once its quest has paid its reward ("<Quest>Rewarded", set and saved by
-- AfterQuest): a stop during its film, or during the quest itself (the shut-down closes a running
-- quest without its reward), leaves it untold, and the film and its quest come again. A saved game
-- already cut this way ("Quest1Start" without "FirstQuest" or "Quest1Rewarded") recovers by the
-- same rule, with no mark of its own.
local function isTold(name)
    if gameInfo:HistoryWasNotShow(name) then
        return false
    end
    return not isQuestStart(name) or gameInfo:HistoryWasShow(string.sub(name, 1, 6) .. "Rewarded")
end

-- A story movie named by the answer starts once the shop has taken the story (after the shop's
-- refresh, which must find the shop alone on top; the movie screen then goes under the shop).
local storyMovieToPlay = nil

-- The story after the level `level`: the earliest one up to it that is not told. Each story is
-- told once: a level lost and played again comes back with the same level number, and the paper,
-- the letter, the call or a rewarded quest's film must not come back with it. A story whose level
-- went by untold (the game stopped on the level's statistics, after the level had counted, or
-- during a quest's film or the quest) comes after the next level, before that level's own: a
-- later story or quest may need it (the dog comes into the hall with the first quest, and the
-- fourth asks the player to feed him). The end game waits for every one of them.
local function storyAfterLevel(level)
    -- The table's own numbers in order: a saved level number may be huge.
    local numbers = {}
    for number in pairs(storiesAfterLevel) do
        table.insert(numbers, number)
    end
    table.sort(numbers)
    for _, number in ipairs(numbers) do
        local story = storiesAfterLevel[number]
        if number <= level and not isTold(story.name) then
            return story
        end
    end
    return nil
end

-- Whether every part of the story has been told (a quest's start once its quest paid its reward).
-- The shop holds the end game until then.
function StoryIsTold()
    for _, story in pairs(storiesAfterLevel) do
        if not isTold(story.name) then
            return false
        end
    end
    return true
end

-- The story the estate shows after a level: the shop asks with its tutorial kind and starts what
-- the answer's "typeHistory" and "nameHistory" name.
function StartHall(tutorialKind)
    WriteLog("shop: StartHall " .. tostring(tutorialKind))
    local answer = Message("StartHall")
    local story = storyAfterLevel(gameInfo:getLocalInt("AbsoluteLevelNumber", 0))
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

-- A quest's start story has ended: its quest begins ("Quest1Start" begins "Quest1" by BeginQuest1,
-- "Quest2Start" "Quest2" by BeginQuest2, and so on).
function AfterHistoryToQuest(story)
    WriteLog("history: to quest " .. tostring(story))
    local quest = isQuestStart(tostring(story)) and string.sub(story, 1, 6) or nil
    local begin = quest and _G["Begin" .. quest]
    if begin then
        begin()
    end
end
