-- What the quests' scripts (GameQuest1.lua .. GameQuest4.lua, run after this file) share: the
-- arguments of the quest functions, the log line of each callback, and the tracker of what is left
-- before a quest ends. A quest's own file keeps only its own steps.

-- QuestArgs{key = value, ...}: the VariableSet the quest functions take (QuestAddText,
-- QuestItemSetVisible ...): a boolean is set as a bool, a number as an int, anything else as a string.
function QuestArgs(values)
    local v = VariableSet()
    for key, value in pairs(values) do
        if type(value) == "boolean" then
            v:setBool(key, value)
        elseif type(value) == "number" then
            v:setInt(key, value)
        else
            v:setString(key, value)
        end
    end
    return v
end

-- QuestItemNames(store): the two items a callback about a pair of items names ("name1,name2"), as
-- its log line writes them.
function QuestItemNames(store)
    return store:getString("name1", "") .. "," .. store:getString("name2", "")
end

-- How each callback the quests answer writes its argument into its log line ("<Quest><Callback>",
-- then a space and the argument when it has one).
local function noArgument() return nil end
local function itemName(name) return name end
local function endedItem(store) return store:getString("name", "") end
local questCallbackArgument = {
    ClickOnVelmer = noArgument,
    ClickOnDog = noArgument,
    ItemMouseDown = itemName,
    ItemUserGet = itemName,
    VelmerWrongItemActivate = itemName,
    VelmerWrongNumberItem = itemName,
    VelmerUseItem = itemName,
    DogWrongItemActivate = itemName,
    DogWrongNumberItem = itemName,
    DogUseItem = itemName,
    ItemActivate = QuestItemNames,
    ItemMerge = QuestItemNames,
    ItemWrongActivate = QuestItemNames,
    ItemWrongNumberActivate = QuestItemNames,
    AtOnceItemActivate = QuestItemNames,
    ItemEnd = endedItem,
}

-- QuestLogCallback(quest, callback, argument): writes the log line of the quest's callback (e.g.
-- "Quest1ItemActivate Door,Wrench"); the tests and the quest flow read these lines.
function QuestLogCallback(quest, callback, argument)
    local describe = questCallbackArgument[callback]
    local text = describe and describe(argument)
    if text == nil then
        WriteLog(quest .. callback)
    else
        WriteLog(quest .. callback .. " " .. text)
    end
end

-- QuestLogOnlyCallbacks(quest, {callback, ...}): defines the quest's callbacks that only write their
-- log line (a quest defines the ones it answers itself). A name no quest callback has is logged and
-- left out: the quest's other callbacks still come.
function QuestLogOnlyCallbacks(quest, callbacks)
    for _, callback in ipairs(callbacks) do
        if questCallbackArgument[callback] == nil then
            WriteLog("Quests: " .. quest .. " names no quest callback \"" .. tostring(callback) .. "\"")
        else
            _G[quest .. callback] = function(argument) QuestLogCallback(quest, callback, argument) end
        end
    end
end

-- QuestGoals(quest): what is left to do before the quest ends. goals.set{"Door", "Pipe"} at the
-- quest's start; goals.done("Door") as each is done: the last one writes "<Quest> all done", locks
-- the hint and finishes the quest. A goal done twice, or one the quest does not have, does nothing.
-- goals.left("Door") tells whether that goal is still to do.
function QuestGoals(quest)
    local left = {}
    local goals = {}
    function goals.set(list)
        left = {}
        for _, goal in ipairs(list) do
            left[goal] = true
        end
    end
    function goals.left(goal)
        return left[goal] == true
    end
    function goals.done(goal)
        if not left[goal] then
            return
        end
        left[goal] = nil
        if next(left) == nil then
            WriteLog(quest .. " all done")
            QuestLockHint()
            FinishQuest()
        end
    end
    return goals
end

-- QuestGoalReached(goals, goal, textId, shown): an item used where the quest wants it: the quest's
-- line about it goes from the screen, the item it makes shows (when it makes one), the goal is done.
function QuestGoalReached(goals, goal, textId, shown)
    QuestRemoveText(QuestArgs{id = textId})
    if shown ~= nil then
        QuestItemSetVisible(QuestArgs{name = shown, visible = true})
    end
    goals.done(goal)
end

-- QuestBegin(quest, layers): the story starts the quest with the layers named in quest mode (the
-- end of the quest tells just these layers that it is over).
function QuestBegin(quest, layers)
    for _, name in ipairs(layers) do
        GUI:getLayer(name):getWidget(name):AcceptMessage(Message("QuestMode"))
    end
    StartQuest(quest)
end

WriteLog("GameQuestLuaApi.lua ran")
