-- The demo screen's script: run by the layer file before its layers are made.

-- One line to the terminal and to the game's log (the whole-program test reads the log).
function DemoLog(text)
    print("demo: " .. text)
    io.stdout:flush()
    WriteLog("demo: " .. text)
end

DemoLog("include script ran")

-- The handler of the layer "DemoScreen": every message the screen hands the layer.
function DemoScreenHandler(message)
    DemoLog("handler got " .. message:getPublisher() .. " " .. message:getData())
    if message:is("play", "press") then
        -- Each press turns the button green, or back.
        DemoPresses = (DemoPresses or 0) + 1
        local button = GUI:getLayer("DemoScreen"):getWidget("play")
        if DemoPresses % 2 == 1 then
            button:setColor(Color(100, 255, 100))
        else
            button:setColor(Color(255, 255, 255))
        end
    end
end
