-- The entry class. The game makes one instance and calls its methods by name (see docs/module.md).
local Tables = require "config.tables"
require "config.after_loading"
local Client = require "net.client"
local ServerValues = require "game.server_values"
local Session = require "game.session"
local BattleScreen = require "ui.battle_screen"

local App = class "OrvixHot.OrvixHotFixApp"

-- At start-up. The boot then loads the registered tables, one a frame, and tells config/after_loading.lua.
function App:Init()
    Tables.Register()
end

-- At the first frame of scene "Main". The module drives the game from here on: the session logs in to the game
-- server through the client and runs the battle, which the battle screen shows.
function App:StartEngine()
    print("The engine starts")
    self.screen = BattleScreen(function()
        local client = Client.current
        return client ~= nil and client:CanCall()
    end)
    self.session = Session(function(name, ...)
        local client = Client.current
        return client ~= nil and client:Call(name, ...)
    end, self.screen)
    self.session:Start()
    -- The preference TRANSPORT chooses "tcp" (the default), "ws" or "kcp".
    Client.Start(OrvixStatic.OrvixServerSelector.s_curServerInfo,
                 {convert = ServerValues.Convert, transport = Preferences.GetText("TRANSPORT", "tcp")})
end

-- The masks that wait for the server dim the battle screen; the tips show on it for a while, and are printed too.
-- The message boxes are only printed.
function App:ShowBreakMask(op)
    if self.screen then self.screen:ShowMask(op) end
end

function App:ShowTipMask(op)
    if self.screen then self.screen:ShowMask(op) end
end

function App:ShowCustomMask(op, _, _)
    if self.screen then self.screen:ShowMask(op) end
end

function App:HideMask(op)
    if self.screen then self.screen:HideMask(op) end
end

function App:ShowMessageTip(tip)
    print("Tip: " .. tip)
    if self.screen then self.screen:ShowTip(tip) end
end

function App:ShowMessageTipByLocalizeId(id)
    print("Tip " .. id)
    local text = OrvixLogic.UIManager.GetTransStrByID and OrvixLogic.UIManager.GetTransStrByID(id)
    if self.screen and text and text ~= "" then self.screen:ShowTip(text) end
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
