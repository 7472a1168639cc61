-- The player's role record, which the game reads its server values through. Its getters answer from `state`, which
-- "ntfRoleInfo" fills and the server's later news keeps up to date; its requests and reports are sent to the game
-- server as calls of the same name. The server's clock runs on with the frames from the value that it sent.
local Role = class "Sample.Role"

local Event = Drovik.Event

local INT16 = {-32768, 32767}
local INT32 = {-2147483648, 2147483647}
local UINT32 = {0, 4294967295}
local WHOLE = {math.mininteger, math.maxinteger}  -- 64 bits; a uint64 keeps its bits

-- The 28 getters in the record's order, each with the range of its type, or "bool".
Role.GETTERS = {
    {"server_ms_time", WHOLE}, {"uid", WHOLE}, {"join_season", "bool"}, {"season_max_stage", INT32},
    {"in_world_boss", "bool"}, {"in_cycle_challenge", "bool"}, {"cur_map", INT32}, {"reborn_count", INT32},
    {"max_stage", INT32}, {"cur_map_stage", INT32}, {"cur_map_stage_max", INT32}, {"ads_build_exp", INT32},
    {"diamond", UINT32}, {"prop_coin", UINT32}, {"halidom", WHOLE}, {"weapon_essences", WHOLE},
    {"weapon_chips", UINT32}, {"enchant_stone", UINT32}, {"enchant_essence", WHOLE}, {"talent", INT32},
    {"auto_merge_count", INT32}, {"auto_merge_end_time", INT32}, {"level", INT32}, {"exp", WHOLE},
    {"battle_hero_id", INT32}, {"battle_pet_id", INT32}, {"artifact_level", INT32}, {"research_level", INT16},
}

Role.RANGES = {}
for _, getter in ipairs(Role.GETTERS) do Role.RANGES[getter[1]] = getter[2] end

-- The 18 requests and 2 reports of the role record.
Role.CALLS = {
    "reqReborn", "ntfPassStage", "ntfSycnStageInfo", "reqUpLevelScience", "reqResetScience", "reqResolveWeapon",
    "reqMergeWeapon", "reqEquipWeapon", "reqUpLevelWeapon", "reqChangePet", "reqUpLevelPet", "reqUseSkill",
    "reqBuyArtifact", "reqReObtainArtifact", "reqUpLevelArtifact", "reqResolveArtifact", "reqBreakThroughArtifact",
    "reqUplevelArtifactResearch", "reqUnlockArtifactEnchant", "reqRefreshEnchantAttrs",
}

-- The server's news that changes a getter's answer: the event and the getter that its first value replaces.
Role.LOADS = {
    ntfDiamondLoad = "diamond", ntfReforgeLoad = "prop_coin", ntfRelicLoad = "halidom",
    ntfItemExpLoad = "weapon_essences", ntfDebrisLoad = "weapon_chips", ntfEnchantStoneLoad = "enchant_stone",
    ntfEnchantEssenceLoad = "enchant_essence", ntfCurrentMapLoad = "cur_map", ntfScienceLoad = "talent",
    respUplevelArtifactResearch = "research_level", ntfResearchLevelChanged = "research_level",
}

-- send(name, ...) hands a call to the game server.
function Role:ctor(send)
    self.send = send
    self.state = {}
    self.clockStart = 0  -- the frame clock when the server's clock was read
    self.wentOut = 0     -- the calls that went out to the server
    for _, getter in ipairs(Role.GETTERS) do
        self.state[getter[1]] = getter[2] == "bool" and false or 0
    end
    self.record = self:MakeRecord()
end

function Role:MakeRecord()
    local record = RoleData()
    local state = self.state
    for _, getter in ipairs(Role.GETTERS) do
        local name = getter[1]
        record[name] = function() return state[name] end
    end
    record.server_ms_time = function() return self:ServerMilliseconds() end
    for _, name in ipairs(Role.CALLS) do
        record[name] = function(...) self:Send(name, ...) end
    end
    return record
end

function Role:ServerMilliseconds()
    local passed = FrameClock.UnscaledTime() - self.clockStart
    return self.state.server_ms_time + math.floor(passed * 1000)
end

-- Takes every getter's value from the server's record.
function Role:Fill(values)
    if type(values) ~= "table" then
        print("ntfRoleInfo: the role is a " .. type(values) .. ", not a record")
        values = {}
    end
    for _, getter in ipairs(Role.GETTERS) do self:Set(getter[1], values[getter[1]], "ntfRoleInfo") end
    self.clockStart = FrameClock.UnscaledTime()
end

-- A value that is missing or of another kind is logged, naming its source, and answers 0 or false; a number outside
-- its type's range is logged and kept within it.
function Role:Set(name, value, source)
    local range = Role.RANGES[name]
    local problem
    if range == "bool" then
        if type(value) ~= "boolean" then value, problem = false, "is no truth value" end
    elseif math.type(value) ~= "integer" then
        value, problem = 0, "is no whole number"
    elseif value < range[1] or value > range[2] then
        value, problem = math.max(range[1], math.min(value, range[2])), "is out of range"
    end
    if problem then print(source .. ": " .. name .. " " .. problem .. ", and is taken as " .. tostring(value)) end
    self.state[name] = value
end

-- Follows the server's news. Listening before the game's managers do, it has changed the answers before they look.
function Role:Listen()
    for event in pairs(Role.LOADS) do Event.registerOut(event, self, "OnLoad_" .. event) end
    Event.registerOut("ntfAdsBuilderExp", self, "OnAdsBuilderExp")
    Event.registerOut("respReborn", self, "OnReborn")
    Event.registerOut("respBreakThroughArtifact", self, "OnBreakThrough")
    Event.registerOut("onAutoMergeCountChanged", self, "OnAutoMergeCountChanged")
    Event.registerOut("respAutoMerge", self, "OnAutoMerge")
    Event.registerOut("respChangeHero", self, "OnChangeHero")
end

for event, getter in pairs(Role.LOADS) do
    Role["OnLoad_" .. event] = function(self, value) self:Set(getter, value, event) end
end

function Role:OnAdsBuilderExp(_, newValue)
    self:Set("ads_build_exp", newValue, "ntfAdsBuilderExp")
end

-- The server has moved the player to the new map's level, and counted the rebirth.
function Role:OnReborn(errorCode, mapId, level, _, _)
    if errorCode ~= 0 then return end
    self:Set("cur_map", mapId, "respReborn")
    self:Set("cur_map_stage", level, "respReborn")
    self:Set("cur_map_stage_max", math.max(level - 1, 0), "respReborn")
    self:Set("reborn_count", self.state.reborn_count + 1, "respReborn")
    self:Set("battle_hero_id", 0, "respReborn")  -- The hero of the new world is chosen anew.
end

function Role:OnBreakThrough(errorCode, level)
    if errorCode == 0 then self:Set("artifact_level", level, "respBreakThroughArtifact") end
end

function Role:OnAutoMergeCountChanged(_, newCount)
    self:Set("auto_merge_count", newCount, "onAutoMergeCountChanged")
end

function Role:OnAutoMerge(errorCode, freeCount, endTime)
    if errorCode ~= 0 then return end
    self:Set("auto_merge_count", freeCount, "respAutoMerge")
    self:Set("auto_merge_end_time", endTime, "respAutoMerge")
end

function Role:OnChangeHero(errorCode, heroId)
    if errorCode == 0 then self:Set("battle_hero_id", heroId, "respChangeHero") end
end

-- The module's own requests, which the role record has no member for. The server answers the first with
-- "respAutoMerge", the second with "respChangeHero".
function Role:StartAutoMerge()
    return self:Send("reqAutoMerge")
end

function Role:ChangeHero(heroId)
    return self:Send("reqChangeHero", heroId)
end

-- What the server keeps of a report, the getters answer at once: a passed level, and from the stage report the
-- current level, the one before it as passed, and the player's level and experience. True if the call went out.
function Role:Send(name, ...)
    local arguments = table.pack(...)
    for index = 1, arguments.n do
        if type(arguments[index]) == "userdata" then arguments[index] = arguments[index]:ToTable() end
    end
    if name == "ntfPassStage" then
        self:Passed(arguments[1])
    elseif name == "ntfSycnStageInfo" then
        self:Set("cur_map_stage", arguments[1], name)
        self:Passed(arguments[1] - 1)
        self:Set("level", arguments[2], name)
        self:Set("exp", arguments[3], name)
    end
    local went = self.send(name, table.unpack(arguments, 1, arguments.n)) == true
    if went then self.wentOut = self.wentOut + 1 end
    return went
end

-- Runs `operation`, whose requests go out through the role's record, and tells whether one went out during it, and
-- what the operation returned. A manager hands its request to the record without learning whether it went.
function Role:SentDuring(operation)
    local before = self.wentOut
    local result = operation()
    return self.wentOut > before, result
end

function Role:Passed(level)
    self:Set("max_stage", math.max(self.state.max_stage, level), "a passed level")
    self:Set("cur_map_stage_max", math.max(self.state.cur_map_stage_max, level), "a passed level")
end

return Role
