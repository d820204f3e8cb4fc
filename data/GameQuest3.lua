-- The third quest, in the garden: a bird house for the old tree. Three planks found about the
-- garden make the bird house, which is hung on the old tree. Each callback writes what happened to
-- the log; the text lines say what to do next.
local function args(values)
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

local function names(store)
    return store:getString("name1", "") .. "," .. store:getString("name2", "")
end

local quest3Planks = 0

-- The story starts the quest: the garden comes under the shop (the shop's own switch between the
-- scenes), and the shop, the hall and the garden go into quest mode (the end of this quest tells
-- all three that it is over).
function BeginQuest3()
    if not Screen:isLayerOnScreen("Garden") then
        ShopSwitchScene()
    end
    for _, name in ipairs({"Shop", "Hall", "Garden"}) do
        GUI:getLayer(name):getWidget(name):AcceptMessage(Message("QuestMode"))
    end
    StartQuest("Quest3")
end

function Quest3Start()
    WriteLog("Quest3Start")
    gameInfo:setLocalString("QuestName", "Quest3")
    quest3Planks = 0
    QuestSetLayer("Garden")
    QuestAddText(args{id = "birdhouse", text = "Quest3TextPlanks"})
    gameInfo:SetShowHistory("ThirdQuest")
end

function Quest3Finish()
    WriteLog("Quest3Finish")
    -- The next quest's items lie in the hall unless it says otherwise.
    QuestSetLayer("Hall")
end

function Quest3ItemMouseDown(name) WriteLog("Quest3ItemMouseDown " .. name) end

function Quest3ItemUserGet(name)
    WriteLog("Quest3ItemUserGet " .. name)
    if string.match(name, "^Plank%d$") then
        quest3Planks = quest3Planks + 1
        if quest3Planks == 3 then
            QuestChangeText(args{id = "birdhouse", text = "Quest3TextTree"})
        end
    end
end

function Quest3ItemActivate(store)
    local name = store:getString("name1", "")
    WriteLog("Quest3ItemActivate " .. names(store))
    if name == "OldTree" then
        QuestRemoveText(args{id = "birdhouse"})
        QuestItemSetVisible(args{name = "HungBirdHouse", visible = true})
        WriteLog("Quest3 all done")
        QuestLockHint()
        FinishQuest()
    end
end

function Quest3ItemMerge(store) WriteLog("Quest3ItemMerge " .. names(store)) end
function Quest3ClickOnVelmer() WriteLog("Quest3ClickOnVelmer") end
function Quest3VelmerWrongItemActivate(name) WriteLog("Quest3VelmerWrongItemActivate " .. name) end
function Quest3VelmerWrongNumberItem(name) WriteLog("Quest3VelmerWrongNumberItem " .. name) end
function Quest3VelmerUseItem(name) WriteLog("Quest3VelmerUseItem " .. name) end
function Quest3ClickOnDog() WriteLog("Quest3ClickOnDog") end
function Quest3DogWrongItemActivate(name) WriteLog("Quest3DogWrongItemActivate " .. name) end
function Quest3DogWrongNumberItem(name) WriteLog("Quest3DogWrongNumberItem " .. name) end
function Quest3DogUseItem(name) WriteLog("Quest3DogUseItem " .. name) end
function Quest3ItemWrongActivate(store) WriteLog("Quest3ItemWrongActivate " .. names(store)) end
function Quest3ItemWrongNumberActivate(store) WriteLog("Quest3ItemWrongNumberActivate " .. names(store)) end
function Quest3AtOnceItemActivate(store) WriteLog("Quest3AtOnceItemActivate " .. names(store)) end
function Quest3ItemEnd(store) WriteLog("Quest3ItemEnd " .. store:getString("name", "")) end
WriteLog("GameQuest3.lua ran")
