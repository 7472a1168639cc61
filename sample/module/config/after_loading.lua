-- What the game needs of the tables once they have loaded. The boot calls NameConfig's InitConfig in the frame after
-- the last table, so this replaces it, and runs the game's own body first.
local LookupMaps = require "config.lookup_maps"

jov.ReplaceType(OrvixLogic.NameConfig)
local AfterLoading = class "Sample.AfterLoading"

AfterLoading.__Hotfix_InitConfig = field(jov.Hotfix)

jov.ReplaceFunction()
function AfterLoading.InitConfig(nameConfig)
    AfterLoading.__Hotfix_InitConfig:Invoke(nameConfig)
    ValueConfig.Instance():InitConfig()
    LookupMaps.Fill()
end

return AfterLoading
