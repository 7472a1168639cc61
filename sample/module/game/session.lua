-- One player's stay in the battle: the login against the game server, the battle loop, the stages reached and the
-- logout when the application quits.
--
-- After the first login to the server it asks to enter the game; the server answers with the role ("ntfRoleInfo"),
-- on which the game logs in, then the items, stones, pets, science, relics, the map history and the offline time,
-- which the game's managers take, and last "ntfEnterGameEnd", on which the login ends.
local Role = require "game.role"
local Autoplay = require "game.autoplay"
local Sounds = require "game.sounds"

local Session = class "Sample.Session"

-- While this preference is above 0, the game quits after that many seconds of frame time in the battle, counted from
-- the login's end: a play whose length does not depend on how long the update, the loading and the login took.
Session.PLAY_PREFERENCE = "PLAY_SECONDS"

local Event = Drovik.Event

-- send(name, ...) hands a call to the game server. The screen, if any, shows the battle from the login's end on.
function Session:ctor(send, screen)
    self.send = send
    self.screen = screen
    self.role = Role(send)
    self.autoplay = Autoplay(self.role)
    self.sounds = Sounds()
    self.loggedIn = false  -- from the game's login on
    self.playing = false   -- from the login's end on
    self.bestLevel = 0     -- the highest level announced in this run
    self.bestMapLevel = 0  -- the best completed level of the map, as last seen
    self.stopped = false
    self.played = 0        -- seconds of frame time in the battle
end

function Session:Start()
    self.role:Listen()
    Event.registerOut("onLoginBaseapp", self, "OnLoginBaseapp")
    Event.registerOut("ntfRoleInfo", self, "OnRoleInfo")
    Event.registerOut("ntfEnterGameEnd", self, "OnEnterGameEnd")
    Event.registerOut("respChangeHero", self, "OnChangeHero")
    Application.Quitting():Add(bind(self, "OnQuit"))
    routine(self.Loop, self):Start()
    self.autoplay:Start()
end

function Session:Game()
    return OrvixLogic.GameManager.Instance()
end

function Session:OnLoginBaseapp(_)
    self.send("reqEnterGame")
end

function Session:OnRoleInfo(values)
    self.role:Fill(values)
    self.sounds:Start()  -- Before the login, whose restored towers are put down with a sound.
    self:Game():Login(self.role.record)
    self.loggedIn = true
end

function Session:OnEnterGameEnd()
    if not self.loggedIn then return print("ntfEnterGameEnd came before the role") end
    self:Game():LoginEnd()
    self.playing = true
    if self.screen then self.screen:Show(self.role) end
    local stage = self:Stage()
    print("Entered the game on map " .. self.role.state.cur_map .. " at stage " .. stage:CurrentMapLevel() ..
          ", towers: " .. self:Towers())
    self:Announce()
end

-- The hero manager takes the server's answer to a change of hero, but leaves the listening to the module.
function Session:OnChangeHero(errorCode, heroId)
    if not self.loggedIn then return end
    self:Game():Get(OrvixLogic.HeroManager):respChangeHero(errorCode, heroId)
end

-- The battle loop: one update of the game in every rendered frame, once the login has ended, and a look at the
-- bench for automatic merges, which run while the server has granted a merge window.
function Session:Loop()
    while not self.stopped do
        if self.playing then
            self:Game():Update()
            local towers = self:Game():Get(OrvixLogic.TowerManager)
            if towers then towers:UpdateCombine() end
            self:Announce()
            self.sounds:Follow(self:Stage())
            if self.screen then self.screen:Update() end
            self:CountPlayed()
        end
        wait()
    end
end

function Session:CountPlayed()
    local length = Preferences.GetInt(Session.PLAY_PREFERENCE, 0)
    if length <= 0 or self.played >= length then return end
    self.played = self.played + FrameClock.UnscaledDelta()
    if self.played >= length then
        print("Played " .. length .. " s of the battle")
        Application.RequestQuit()
    end
end

function Session:Stage()
    return self:Game():Get(OrvixLogic.PhaseManager)
end

function Session:Towers()
    local towers = self:Game():Get(OrvixLogic.TowerManager)
    return towers:StageTowerCount() .. " on the stage, " .. towers:FactoryTowerCount() .. " on the bench"
end

-- Prints each level reached for the first time in this run, and each boss beaten.
function Session:Announce()
    local stage = self:Stage()
    if not stage then return end
    local best = stage:CurrentMapMaxLevel()
    if best > self.bestMapLevel then
        if self.bestMapLevel > 0 and stage:CheckBossLevel(best) then print("Boss of stage " .. best .. " beaten") end
        self.bestMapLevel = best
    end
    local level = stage:CurrentMapLevel()
    if level > self.bestLevel then
        self.bestLevel = level
        print("Stage " .. level)
    end
end

-- The logout saves the battle; the application writes the saves to the disk after this.
function Session:OnQuit()
    self.stopped = true
    self.autoplay:Stop()
    if self.screen then self.screen:Hide() end
    local stage = self:Stage()
    if stage and self.playing then
        print("Stage reached: " .. stage:CurrentMapLevel())
        print("Towers kept: " .. self:Towers())
    end
    self:Game():Logout()
    self.loggedIn = false
    self.playing = false
    print("Pooled copies: " .. Session.PooledCopies())
end

-- How many copies the scene's pool and the views' simple pool have made in all, and how many are out of them.
function Session.PooledCopies()
    local made, out = 0, 0
    for _, pools in ipairs({ScenePool.Pools(), OrvixLogic.SimpleObjPool.Pools()}) do
        for _, pool in ipairs(pools) do
            made = made + pool:MadeCount()
            out = out + pool:OutCount()
        end
    end
    return "made " .. made .. ", out " .. out
end

return Session
