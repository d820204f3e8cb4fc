-- The comparison scene's window: 1024 × 768, no vsync, nothing but graphics, window and timer.
function love.conf(t)
    t.identity = "qd-frame-compare"
    t.window.title = "frame compare"
    t.window.width = 1024
    t.window.height = 768
    t.window.vsync = 0
    t.window.msaa = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
    t.modules.mouse = false
end
