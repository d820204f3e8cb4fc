-- The first menu's script: run by its layer file before the layer is made.

function MenuLog(text)
    WriteLog("menu: " .. text)
end

-- The handler of the layer "MainMenu".
function MainMenuHandler(message)
    MenuLog("handler got " .. message:getPublisher() .. " " .. message:getData())
    if message:is("demo", "press") then
        Screen:pushLayer("DemoScreen")
    elseif message:is("play", "press") then
        -- The level plays over the shop, where it returns when it is over; the shop furnishes the
        -- hall under it. The hall's layer is made once, when it is first needed.
        if not menuHallLoaded then
            GUI:LoadLayers("layers/hall.xml")
            menuHallLoaded = true
        end
        Screen:pushLayer("Hall")
        Screen:pushLayer("Shop")
        Screen:pushLayer("ISpyField")
    end
end
