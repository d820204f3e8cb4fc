-- The bonus screens' script: run by their layer file before the layers are made.

function BonusLog(text)
    WriteLog("bonus: " .. text)
end

-- The handler of the layer "Extras": the screen reads its settings on each opening; an icon's
-- click comes back here and is handed to the screen, which opens the folder of that name.
function ExtrasHandler(message)
    local extras = GUI:getLayer("Extras"):getWidget("Extras")
    if message:is("Layer", "Init") then
        extras:AcceptMessage(Message("Init"))
        BonusLog("extras shown")
    elseif message:is("ExtrasBack", "press") then
        BonusLog("extras left")
        Screen:popLayer()
    elseif message:getData() == "press" then
        BonusLog("extras icon " .. message:getPublisher())
        extras:AcceptMessage(message)
    end
end

-- The handler of the layer "ConceptArt": the gallery reads its pages on each opening; the arrows
-- turn them; the back button leaves.
function ConceptArtHandler(message)
    local gallery = GUI:getLayer("ConceptArt"):getWidget("ConceptArt")
    if message:is("Layer", "Init") then
        gallery:AcceptMessage(Message("FirstTimeLoad"))
        BonusLog("gallery shown")
    elseif message:is("CA_Left", "press") or message:is("CA_Right", "press") then
        gallery:AcceptMessage(Message(message:getPublisher()))
    elseif message:is("ConceptArtBack", "press") then
        BonusLog("gallery left")
        Screen:popLayer()
    end
end

-- The handler of the layer "MoreGames": the panel reads its files and plays its icons' entrance on
-- each opening and frees them when left.
function MoreGamesHandler(message)
    local panel = GUI:getLayer("MoreGames"):getWidget("MoreGames")
    if message:is("Layer", "Init") then
        panel:AcceptMessage(Message("Init"))
        panel:AcceptMessage(Message("Appear"))
        BonusLog("more games shown")
    elseif message:is("MoreQuorvelGamesBack", "press") then
        panel:AcceptMessage(Message("Release"))
        BonusLog("more games left")
        Screen:popLayer()
    end
end
