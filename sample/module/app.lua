-- The entry class. The game makes one instance and calls its methods by name (see docs/module.md).
local Tables = require "config.tables"
require "config.after_loading"
local Client = require "net.client"

local App = class "OrvixHot.OrvixHotFixApp"

-- At start-up. The boot then loads the registered tables, one a frame, and tells config/after_loading.lua.
function App:Init()
    Tables.Register()
end

-- At the first frame of scene "Main". The module drives the game from here on.
function App:StartEngine()
    print("The engine starts")
    local status = Scenes.FindObject("Status")
    if status then
        status:FindComponent(UiText).Text = "游戏已开始"
    end
    Client.Start(OrvixStatic.OrvixServerSelector.s_curServerInfo)
end

return App
