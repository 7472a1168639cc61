-- The entry class. The game makes one instance and calls its methods by name (see docs/module.md).
local Tables = require "config.tables"
local LookupMaps = require "config.lookup_maps"

local App = class "OrvixHot.OrvixHotFixApp"

-- At start-up. The boot loads the registered tables next, one a frame, before scene "Main" starts the engine.
function App:Init()
    Tables.Register()
end

-- At the first frame of scene "Main". The module drives the game from here on.
function App:StartEngine()
    self:OnTablesLoaded()
    print("The engine starts")
end

-- Reads what the game needs of the loaded tables.
function App:OnTablesLoaded()
    ValueConfig.Instance():InitConfig()
    LookupMaps.Fill()
end

return App
