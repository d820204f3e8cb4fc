-- The loading layer's script: run by its layer file before the layer is made.

-- The handler of the layer "LoadScreen".
function LoadScreenHandler(message)
    WriteLog("loading: handler got " .. message:getPublisher() .. " " .. message:getData())
end
