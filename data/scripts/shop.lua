-- The shop layer's script (the stand-in shop): its button starts the next level over the shop.

function ShopLog(text)
    WriteLog("shop: " .. text)
end

-- The handler of the layer "Shop".
function ShopHandler(message)
    if message:is("Layer", "Init") then
        ShopLog("cash " .. gameInfo:getLocalInt("Cash", 0))
    elseif message:is("NextLevel", "press") then
        ShopLog("next level")
        Screen:pushLayer("ISpyField")
    end
end
