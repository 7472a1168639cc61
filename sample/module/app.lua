-- The entry class. The game makes one instance and calls its methods by name (see docs/module.md).
local Tables = require "config.tables"
require "config.after_loading"
local Client = require "net.client"
local ServerValues = require "game.server_values"
local Session = require "game.session"

local App = class "OrvixHot.OrvixHotFixApp"

-- At start-up. The boot then loads the registered tables, one a frame, and tells config/after_loading.lua.
function App:Init()
    Tables.Register()
end

-- At the first frame of scene "Main". The module drives the game from here on: the session logs in to the game
-- server through the client and runs the battle.
function App:StartEngine()
    print("The engine starts")
    local status = Scenes.FindObject("Status")
    if status then
        status:FindComponent(UiText).Text = "游戏已开始"
    end
    self.session = Session(function(name, ...)
        local client = Client.current
        return client ~= nil and client:Call(name, ...)
    end)
    self.session:Start()
    Client.Start(OrvixStatic.OrvixServerSelector.s_curServerInfo, {convert = ServerValues.Convert})
end

-- The game's screens, which the sample does not draw yet: the masks that wait for the server show nothing, and the
-- tips and messages are printed.
function App:ShowBreakMask(_) end
function App:ShowTipMask(_) end
function App:ShowCustomMask(_, _, _) end
function App:HideMask(_) end

function App:ShowMessageTip(tip)
    print("Tip: " .. tip)
end

function App:ShowMessageTipByLocalizeId(id)
    print("Tip " .. id)
end

function App:ShowMessage(title, text, _)
    print(title .. ": " .. text)
end

function App:ShowPriceMessage(title, text, cost, _)
    print(title .. ": " .. text .. " (" .. cost .. ")")
end

function App:ShowErrorCode(code)
    print("Error code " .. code)
end

return App
