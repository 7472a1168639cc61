-- The battle screen: the stage and coins at the top, with the button that challenges a boss again while the stage
-- flow holds the player before it; the build button with its price at the bottom, greyed while the coins fall short
-- or the bench is full; the towers' levels and the monsters' health bars over the field, and a padlock on each stage
-- slot that is still locked; above the build button a button for each active skill of the battle pet (which stands
-- on the map) with its name (its icon's while the game has no texts) and the seconds its cooldown has left, which
-- casts the skill through the server when tapped; left of the build button, the button that asks the server for an
-- automatic-merge window ("自动合成"), with the seconds the window has left while one runs; the game's tips for a few
-- seconds, and its wait masks as a dim panel while their answers may still come. Right of the build button, "成长"
-- opens the progression panel (ui/panel.lua with the pages of ui/progression_pages.lua), which the cycle challenge
-- also opens for its skill choice. Towers are dragged with the finger (ui/tower_drag.lua). The layout is the
-- content's @ui/BattleScreen.prefab; without it the screen shows nothing and the game plays on.
local Autoplay = require "game.autoplay"
local TowerDrag = require "ui.tower_drag"
local Layout = require "ui.layout"
local Panel = require "ui.panel"
local ProgressionPages = require "ui.progression_pages"

local BattleScreen = class "Sample.BattleScreen"

BattleScreen.LAYOUT = "resources/@ui/BattleScreen.prefab"
BattleScreen.TIP_SECONDS = 2.5
BattleScreen.LEVEL_HEIGHT = 2.4   -- units above a tower where its level shows
BattleScreen.BAR_HEIGHT = 2.2     -- units above a monster where its health bar shows
BattleScreen.MASK_TEXT = "请稍候…"
BattleScreen.MASK_SECONDS = 15    -- of real time, the longest wait for a server's answer under a mask
BattleScreen.SKILL_BUTTONS = 3    -- the layout's skill buttons, Skills/Skill1 to Skill3
BattleScreen.MERGE_LABEL = "自动合成"
BattleScreen.MERGE_OFFSET = Vector2(-185, 0)  -- left of the build button, in the bottom bar
BattleScreen.MERGE_SIZE = Vector2(140, 72)
BattleScreen.PANEL_LABEL = "成长"
BattleScreen.PANEL_OFFSET = Vector2(185, 0)   -- right of the build button

local Logic = OrvixLogic

-- online() tells whether a call to the server would go out now.
function BattleScreen:ctor(online)
    self.online = online
    self.drag = TowerDrag()
    self.masks = {}     -- by the key of each mask that is up, the real time when its wait ends
    self.tips = 0       -- tips shown so far
    self.marks = {levels = {}, bars = {}}
end

local find, text = Layout.Find, Layout.Text

-- Shows the screen; false, with a line saying why, when the content has no layout. The role sends the request for
-- a merge window.
function BattleScreen:Show(role)
    local layout = OrvixResourceMgr.Instance():LoadResource(SceneObject, BattleScreen.LAYOUT,
                                                             ResourceCacheType.rctNone)
    if not layout then
        print("There is no " .. BattleScreen.LAYOUT .. ": the battle has no screen")
        return false
    end
    local root = layout:Instantiate()
    self.root = root
    self.role = role
    self.stage, self.boss, self.coins = text(root, "Top/Stage"), text(root, "Top/Boss"), text(root, "Top/Coins")
    self.retry = find(root, "Top/BossRetry")
    self.build = find(root, "Bottom/Build"):FindComponent(UiButton)
    self.price = text(root, "Bottom/Build/Price")
    self.tip, self.tipText = find(root, "Tip"), text(root, "Tip/Text")
    self.mask, self.maskText = find(root, "Mask"), text(root, "Mask/Text")
    self.layer = UiRect.Of(find(root, "Marks"))
    self.templates = {level = find(root, "Templates/Level"), bar = find(root, "Templates/HealthBar")}
    self.build:Clicked():Add(bind(self, "OnBuild"))
    self.retry:FindComponent(UiButton):Clicked():Add(bind(self, "OnRetryBoss"))
    self.skillButtons = {}
    for index = 1, BattleScreen.SKILL_BUTTONS do
        local object = find(root, "Skills/Skill" .. index)
        if object then
            local button = {object = object, button = object:FindComponent(UiButton),
                            name = text(object, "Name"), cooldown = text(object, "Cooldown")}
            button.button:Clicked():Add(bind(self, "OnSkill" .. index))
            self.skillButtons[index] = button
        end
    end
    self:MakeMergeButton(root)
    self:MakePanelButton(root)
    return true
end

-- A button in the bottom bar, a copy of a skill button's look; nil without the look or a role to send through.
function BattleScreen:CopyButton(root, offset, label)
    local look, bar = find(root, "Skills/Skill1"), find(root, "Bottom")
    if not look or not bar or not self.role then return nil end
    local object = look:Instantiate(UiRect.Of(bar))
    local rect = UiRect.Of(object)
    rect.Offset = offset
    rect.OwnSize = BattleScreen.MERGE_SIZE
    object:SetActive(true)
    local copy = {object = object, button = object:FindComponent(UiButton), name = text(object, "Name"),
                  time = text(object, "Cooldown")}
    copy.name.Text = label
    copy.time.Text = ""
    return copy
end

function BattleScreen:MakeMergeButton(root)
    self.merge = self:CopyButton(root, BattleScreen.MERGE_OFFSET, BattleScreen.MERGE_LABEL)
    if self.merge then self.merge.button:Clicked():Add(bind(self, "OnMerge")) end
end

-- The panel button, on the other side; the panel itself opens on the first tap.
function BattleScreen:MakePanelButton(root)
    local copy = self:CopyButton(root, BattleScreen.PANEL_OFFSET, BattleScreen.PANEL_LABEL)
    if not copy then return end
    self.panelButton = copy.button
    self.panelButton:Clicked():Add(bind(self, "OnPanel"))
    self.panel = Panel(ProgressionPages.LIST, {role = self.role})
    self.cycleSkills = Logic.GameManager.Instance():Get(Logic.CycleSkillManager)
    if self.cycleSkills then self.cycleSkills.OnShowSkillPanel:Add(bind(self, "OnCycleSkillPanel")) end
end

function BattleScreen:OnPanel()
    if self.panel:IsOpen() then return self.panel:Close() end
    self.panel:Open()
end

-- Every third boss of a cycle challenge offers skills: the panel opens on their page.
function BattleScreen:OnCycleSkillPanel()
    print("The cycle challenge offers a skill")
    if self.panel then self.panel:Open(ProgressionPages.CYCLE_PAGE) end
end

function BattleScreen:Hide()
    if not self.root then return end
    if self.panel then self.panel:Close() end
    if self.panelButton then self.panelButton:Clicked():Remove(bind(self, "OnPanel")) end
    if self.cycleSkills then self.cycleSkills.OnShowSkillPanel:Remove(bind(self, "OnCycleSkillPanel")) end
    self.panel, self.panelButton, self.cycleSkills = nil, nil, nil
    self.drag:End()
    self.build:Clicked():Remove(bind(self, "OnBuild"))
    self.retry:FindComponent(UiButton):Clicked():Remove(bind(self, "OnRetryBoss"))
    for index, button in pairs(self.skillButtons) do
        button.button:Clicked():Remove(bind(self, "OnSkill" .. index))
    end
    if self.merge then self.merge.button:Clicked():Remove(bind(self, "OnMerge")) end
    self.merge = nil
    self.root:Destroy()
    self.root = nil
end

local function managers()
    local game = Logic.GameManager.Instance()
    return game:Get(Logic.TowerManager), game:Get(Logic.ResourceManager), game:Get(Logic.PhaseManager)
end

function BattleScreen:OnBuild()
    local towers = managers()
    if towers and towers:TrySpawnAtFactory() then print("Built a tower on the bench") end
end

-- The server answers with the window's end, from which the automatic combining merges by itself.
function BattleScreen:OnMerge()
    print("Asked for an automatic-merge window")
    self.role:StartAutoMerge()
end

function BattleScreen:OnRetryBoss()
    local _, _, stage = managers()
    if stage and stage:CanRechallengeBoss() then stage:TryRechallengeBoss(1) end
end

-- The battle pet's skills that a tap may cast: the passive ones work by themselves.
local function activeSkills()
    local skills = Logic.GameManager.Instance():Get(Logic.SkillManager)
    local active = {}
    if not skills then return active end
    for index, skill in ipairs(skills:SkillList()) do
        if not skill.m_skillController:IsPassiveSkill() then
            table.insert(active, {skill = skill, index = index - 1})
        end
    end
    return active, skills
end

-- Casts the button's skill; the server's answer starts its cooldown. A skill that needs a target is aimed at the
-- first monster on the path, or else at the first tower on the stage.
function BattleScreen:CastSkill(button)
    local active, skills = activeSkills()
    local entry = active[button]
    if not entry then return end
    local result = skills:TrySpell(entry.index)
    if result == Logic.ESkillSpellResult.InvalidTarget then
        local monsters = Logic.GameManager.Instance():Get(Logic.MonsterManager)
        local first = monsters and monsters:GetAllMonster()[1]
        local towers = managers()
        local tower = towers and towers:GetStageTowers()[1]
        if first then
            result = skills:TrySpell(entry.index, first.position)
        elseif tower then
            result = skills:TrySpell(entry.index, tower)
        end
    end
    print("Cast skill " .. entry.skill.m_skillData.m_iId .. ": " .. tostring(result))
end

for index = 1, BattleScreen.SKILL_BUTTONS do
    BattleScreen["OnSkill" .. index] = function(self) self:CastSkill(index) end
end

function BattleScreen:ShowSkills()
    local active = activeSkills()
    for index, button in pairs(self.skillButtons) do
        local entry = active[index]
        if button.object:IsActive() ~= (entry ~= nil) then button.object:SetActive(entry ~= nil) end
        if entry then
            local left = entry.skill:m_cooldown()
            local name = entry.skill.m_skillData:m_skillName()
            button.name.Text = name ~= "" and name or entry.skill.m_skillData.m_skillIcon
            button.cooldown.Text = left > 0 and string.format("%d 秒", math.ceil(left)) or "就绪"
            button.button.Usable = left <= 0
        end
    end
end

-- While a window runs, its seconds left, and no new request.
function BattleScreen:ShowMerge()
    if not self.merge then return end
    local combine = Logic.GameManager.Instance():Get(Logic.AutoCombineManager)
    local left = combine and combine:OnAutoCombine() and combine:CombineTime() or 0
    self.merge.time.Text = left > 0 and string.format("%d 秒", math.ceil(left)) or ""
    self.merge.button.Usable = combine ~= nil and left <= 0
end

-- Once a frame of the battle, after the game's update.
function BattleScreen:Update()
    if not self.root then return end
    self:EndHopelessMasks()
    local towers, economy, stage = managers()
    if not towers or not economy or not stage then return end
    self:ShowTop(economy, stage)
    self:ShowBuild(towers, economy)
    self:ShowSkills()
    self:ShowMerge()
    if self.panel then self.panel:Update(FrameClock.UnscaledDelta()) end
    self.drag:Follow(Pointer.IsDown(), Pointer.Position())
    self:ShowLocks(towers)
    self:ShowMarks(towers)
end

-- A padlock stands on each stage slot that is still locked; the game opens slots as the stages are won.
function BattleScreen:ShowLocks(towers)
    local map = Logic.GameManager.Instance():Get(Logic.GameMapManager)
    if not map then return end
    for slot = 0, map:StageLocationCount() - 1 do
        local padlock = map:GetStageLockObj(slot)
        local locked = towers:GetStageLockByLocation(slot)
        if padlock and padlock:IsActive() ~= locked then padlock:SetActive(locked) end
    end
end

function BattleScreen:ShowTop(economy, stage)
    local level = stage:CurrentMapLevel()
    self.stage.Text = "关卡 " .. level
    self.boss.Text = stage:CheckBossLevel(level) and "首领关" or
                     stage:CheckBossLevel(level + 1) and "下一关：首领" or ""
    self.coins.Text = "金币 " .. economy:Coin():ToIntString()
    self.retry:SetActive(stage:CanRechallengeBoss())
end

function BattleScreen:ShowBuild(towers, economy)
    self.price.Text = economy:BuildPrice():ToIntString()
    self.build.Usable = economy:CanBuildTower() and Autoplay.FreeBenchSlot(towers)
end

-- The copy of a template at `index` of a pool, made when it is first needed.
function BattleScreen:Mark(pool, template, index)
    local mark = pool[index]
    if not mark then
        mark = {object = template:Instantiate(self.layer)}
        mark.rect = UiRect.Of(mark.object)
        mark.text = mark.object:FindComponent(UiText)
        local fill = mark.object:GetTransform():FindChild("Fill")
        mark.fill = fill and UiRect.Of(fill:Owner())
        mark.width = fill and mark.fill:OwnSize().x
        pool[index] = mark
    end
    return mark
end

-- Puts the mark over a world point; false when the point is behind the camera.
function BattleScreen:Place(mark, camera, point)
    local screen = camera:PointToScreen(point)
    if screen.z <= 0 then return false end
    mark.rect.Offset = self.layer:ScreenToLocal(Vector2(screen.x, screen.y))
    return true
end

local function hideFrom(pool, first)
    for index = first, #pool do
        if pool[index].object:IsActive() then pool[index].object:SetActive(false) end
    end
end

function BattleScreen:ShowMarks(towers)
    local camera = SceneCamera.Main()
    if not camera then return end
    local up = Vector3(0, BattleScreen.LEVEL_HEIGHT, 0)
    local shown = 0
    for _, tower in ipairs(towers:GetAllTowers(false)) do
        if tower:IsValid() and not tower.m_bIsDragging and not tower:OnPlayingCombine() then
            local mark = self:Mark(self.marks.levels, self.templates.level, shown + 1)
            if self:Place(mark, camera, tower.position + up) then
                shown = shown + 1
                mark.text.Text = "Lv." .. tower.m_attacker:Level()
                mark.object:SetActive(true)
            end
        end
    end
    hideFrom(self.marks.levels, shown + 1)
    self:ShowBars(camera)
end

function BattleScreen:ShowBars(camera)
    local monsters = Logic.GameManager.Instance():Get(Logic.MonsterManager)
    local up = Vector3(0, BattleScreen.BAR_HEIGHT, 0)
    local shown = 0
    for _, monster in ipairs(monsters and monsters:GetAllMonster() or {}) do
        local health = monster:Health()
        if monster:IsValid() and health and health:IsAlive() then
            local mark = self:Mark(self.marks.bars, self.templates.bar, shown + 1)
            if self:Place(mark, camera, monster.position + up) then
                shown = shown + 1
                local ratio = Value.CalculateRatio(health:Health(), health:MaxHealth())
                mark.fill.OwnSize = Vector2(mark.width * ratio, mark.fill:OwnSize().y)
                mark.object:SetActive(true)
            end
        end
    end
    hideFrom(self.marks.bars, shown + 1)
end

-- A later tip takes the place of one still shown, and its own time.
function BattleScreen:ShowTip(tip)
    if not self.root then return end
    self.tipText.Text = tip
    if self.panel then self.panel:ShowResult(tip) end
    self.tip:SetActive(true)
    self.tips = self.tips + 1
    routine(self.EndTip, self, self.tips):Start()
end

function BattleScreen:EndTip(number)
    wait(BattleScreen.TIP_SECONDS)
    if self.root and number == self.tips then self.tip:SetActive(false) end
end

-- A wait mask stays until every key that raised it is hidden again, or no answer can come for it. None goes up while
-- no call would go out: a manager sends its request just before or just after it asks for the mask, so the request
-- did not or will not go out either.
function BattleScreen:ShowMask(op, words)
    if not self.online() then return end
    self.masks[op] = FrameClock.RealTime() + BattleScreen.MASK_SECONDS
    if not self.root then return end
    self.maskText.Text = words or BattleScreen.MASK_TEXT
    self.mask:SetActive(true)
end

function BattleScreen:HideMask(op)
    self.masks[op] = nil
    if self.root and next(self.masks) == nil then self.mask:SetActive(false) end
end

-- Once a frame: the answers to the requests sent before a drop are lost with the connection, and any other answer
-- comes well within its wait. An answer that comes after its mask went hides a key that is not up.
function BattleScreen:EndHopelessMasks()
    if next(self.masks) == nil then return end
    local online, now = self.online(), FrameClock.RealTime()
    for op, due in pairs(self.masks) do
        if not online or now >= due then
            print("The wait mask " .. tostring(op) .. " goes: " ..
                  (online and "no answer came" or "the connection is lost"))
            self:HideMask(op)
        end
    end
end

return BattleScreen
