-- The second quest, in the hall: flowers for the collector's visit. The scissors cut a rose from
-- the rose bush, the ribbon ties the rose into a bouquet, and the butler takes the bouquet. Each
-- callback writes what happened to the log; the text lines say what to do next.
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

-- The story starts the quest with the shop and the hall in quest mode. The garden stays out of it:
-- the end of this quest tells only the hall and the shop that the quest is over.
function BeginQuest2()
    for _, name in ipairs({"Shop", "Hall"}) do
        GUI:getLayer(name):getWidget(name):AcceptMessage(Message("QuestMode"))
    end
    StartQuest("Quest2")
end

function Quest2Start()
    WriteLog("Quest2Start")
    gameInfo:setLocalString("QuestName", "Quest2")
    QuestSetLayer("Hall")
    -- The old key on the wall would be taken for a quest item.
    QuestPermanentItemSetVisible("OldKey", false)
    QuestAddText(args{id = "rose", text = "Quest2TextRose"})
    -- The butler waits at his place (Velmer.lua walks him there), clear of the quest's items.
    QuestVelmerPlace = IPoint(417, 256)
    gameInfo:SetShowHistory("SecondQuest")
end

function Quest2Finish()
    WriteLog("Quest2Finish")
    QuestPermanentItemSetVisible("OldKey", true)
end

function Quest2ItemMouseDown(name) WriteLog("Quest2ItemMouseDown " .. name) end

function Quest2ItemUserGet(name)
    WriteLog("Quest2ItemUserGet " .. name)
    if name == "Rose" then
        QuestChangeText(args{id = "rose", text = "Quest2TextBouquet"})
    elseif name == "Bouquet" then
        QuestChangeText(args{id = "rose", text = "Quest2TextVelmer"})
    end
end

function Quest2ItemActivate(store)
    local name = store:getString("name1", "")
    WriteLog("Quest2ItemActivate " .. names(store))
    if name == "RoseBush" then
        -- The cut rose shows beside the bush, to be taken.
        QuestItemSetVisible(args{name = "Rose", visible = true})
    end
end

function Quest2ItemMerge(store) WriteLog("Quest2ItemMerge " .. names(store)) end

function Quest2ClickOnVelmer() WriteLog("Quest2ClickOnVelmer") end
function Quest2VelmerWrongItemActivate(name) WriteLog("Quest2VelmerWrongItemActivate " .. name) end
function Quest2VelmerWrongNumberItem(name) WriteLog("Quest2VelmerWrongNumberItem " .. name) end
function Quest2VelmerUseItem(name)
    WriteLog("Quest2VelmerUseItem " .. name)
    if name == "Bouquet" then
        QuestRemoveText(args{id = "rose"})
        WriteLog("Quest2 all done")
        QuestLockHint()
        FinishQuest()
    end
end
function Quest2ClickOnDog() WriteLog("Quest2ClickOnDog") end
function Quest2DogWrongItemActivate(name) WriteLog("Quest2DogWrongItemActivate " .. name) end
function Quest2DogWrongNumberItem(name) WriteLog("Quest2DogWrongNumberItem " .. name) end
function Quest2DogUseItem(name) WriteLog("Quest2DogUseItem " .. name) end
function Quest2ItemWrongActivate(store) WriteLog("Quest2ItemWrongActivate " .. names(store)) end
function Quest2ItemWrongNumberActivate(store) WriteLog("Quest2ItemWrongNumberActivate " .. names(store)) end
function Quest2AtOnceItemActivate(store) WriteLog("Quest2AtOnceItemActivate " .. names(store)) end
function Quest2ItemEnd(store) WriteLog("Quest2ItemEnd " .. store:getString("name", "")) end
WriteLog("GameQuest2.lua ran")
