-- A tower dragged by the player's finger: from a bench or stage slot onto another slot (a move, a swap or, onto an
-- equal tower, a merge) or onto the recover point (a sale), all through the tower manager's own operations. The
-- screen reports the pointer once a frame; a touch that begins on the interface is no drag. A touch takes the tower
-- drawn under the finger, or else the one on the slot under it. Under the finger lies the slot nearest to where the
-- camera's ray meets the ground, if it is near enough.
local TowerDrag = class "Sample.TowerDrag"

TowerDrag.CATCH = 1.5        -- units from a slot's centre within which the finger is on it
TowerDrag.LIFT = 0.8         -- units that the dragged model floats above the ground
TowerDrag.BODY_HEIGHT = 2.4  -- units from a tower's foot to its top, about the sample's models
TowerDrag.BODY_RADIUS = 0.75 -- units from a tower's axis to its side
local GROUND_NORMAL = Vector3(0, 1, 0)

local Result = OrvixLogic.EMoveTowerResult

function TowerDrag:ctor()
    self.down = false  -- as of the last frame
    self.tower = nil   -- pressed on, and dragged once the finger has gone far enough
    self.dragging = false
end

local function game()
    return OrvixLogic.GameManager.Instance()
end

-- Where the camera's ray through the screen point meets the ground; nil when it does not.
function TowerDrag.Ground(point)
    local camera = SceneCamera.Main()
    if not camera then return nil end
    return camera:RayThrough(point):MeetPlane(Vector3(0, 0, 0), GROUND_NORMAL)
end

local function flat(a, b)
    local dx, dz = a.x - b.x, a.z - b.z
    return math.sqrt(dx * dx + dz * dz)
end

-- The spot under a world point: {kind = "bench" | "stage" | "recover", slot = id}, or nil.
function TowerDrag.SpotAt(point)
    local map = game():Get(OrvixLogic.GameMapManager)
    if not map or not point then return nil end
    local best, bestDistance = nil, TowerDrag.CATCH
    local function consider(kind, slot, place)
        local distance = flat(point, place)
        if distance < bestDistance then best, bestDistance = {kind = kind, slot = slot}, distance end
    end
    for slot = 0, map:FactoryLocationCount() - 1 do consider("bench", slot, map:GetFactoryLocation(slot)) end
    for slot = 0, map:StageLocationCount() - 1 do consider("stage", slot, map:GetStageLocation(slot)) end
    local root = map:GameMapRoot()
    local factory = root and root:FindChild("Factory")
    if factory and factory:ChildCount() > 0 then
        consider("recover", -1, factory:Child(factory:ChildCount() - 1):Position())
    end
    return best
end

-- The corners of the box that holds a tower's body, from its foot.
local BODY_CORNERS = {}
for _, y in ipairs({0, TowerDrag.BODY_HEIGHT}) do
    for _, x in ipairs({-TowerDrag.BODY_RADIUS, TowerDrag.BODY_RADIUS}) do
        for _, z in ipairs({-TowerDrag.BODY_RADIUS, TowerDrag.BODY_RADIUS}) do
            table.insert(BODY_CORNERS, Vector3(x, y, z))
        end
    end
end

-- Whether a screen point lies within the screen box of a tower's body, and how far the tower's foot is in front of
-- the camera.
local function onBody(camera, tower, point)
    local left, right, bottom, top = math.huge, -math.huge, math.huge, -math.huge
    for _, corner in ipairs(BODY_CORNERS) do
        local screen = camera:PointToScreen(tower.position + corner)
        if screen.z <= 0 then return false end
        left, right = math.min(left, screen.x), math.max(right, screen.x)
        bottom, top = math.min(bottom, screen.y), math.max(top, screen.y)
    end
    local inside = point.x >= left and point.x <= right and point.y >= bottom and point.y <= top
    return inside, camera:PointToScreen(tower.position).z
end

-- The tower whose body is drawn under a screen point, nil if none: of several, the nearest to the camera, which is
-- drawn over the others. A tower's body reaches up over the slot behind it.
function TowerDrag.TowerAt(point)
    local camera = SceneCamera.Main()
    local towers = game():Get(OrvixLogic.TowerManager)
    if not camera or not towers then return nil end
    local best, bestDepth
    for _, tower in ipairs(towers:GetAllTowers(false)) do
        if tower:IsValid() then
            local inside, depth = onBody(camera, tower, point)
            if inside and (not best or depth < bestDepth) then best, bestDepth = tower, depth end
        end
    end
    return best
end

function TowerDrag.TowerOn(spot)
    local towers = game():Get(OrvixLogic.TowerManager)
    if not towers or not spot then return nil end
    local map = spot.kind == "bench" and towers:FactoryLocation2TowerMap() or
                spot.kind == "stage" and towers:StageLocation2TowerMap() or nil
    return map and map[spot.slot] or nil
end

-- Called once a frame with the pointer's state.
function TowerDrag:Follow(down, point)
    if down and not self.down then self:Press(point) end
    if down and self.tower then self:Move(point) end
    if not down and self.down then self:Release(point) end
    self.down = down
end

function TowerDrag:Press(point)
    self.start = point
    self.tower = nil
    if Pointer.GraphicAt(point) then return end
    local tower = TowerDrag.TowerAt(point) or TowerDrag.TowerOn(TowerDrag.SpotAt(TowerDrag.Ground(point)))
    if tower and tower:IsValid() and not tower:OnPlayingCombine() then self.tower = tower end
end

function TowerDrag:Move(point)
    if not self.tower:IsValid() then return self:End() end
    if not self.dragging then
        local dx, dy = point.x - self.start.x, point.y - self.start.y
        if math.sqrt(dx * dx + dy * dy) < Pointer.DRAG_DISTANCE then return end
        self:Begin()
    end
    local ground = TowerDrag.Ground(point)
    if not ground then return end
    local root = self:Views() and self:Views():Item(self.tower)
    if root then root.Position = ground + Vector3(0, TowerDrag.LIFT, 0) end
    local ring = self:Ring()
    if ring then ring:SetPosition(ground) end
    self:Highlight(TowerDrag.SpotAt(ground))
end

function TowerDrag:Views()
    return game():Get(OrvixLogic.TowerViewManager)
end

function TowerDrag:Ring()
    local map = game():Get(OrvixLogic.GameMapManager)
    return map and map.m_mapViewController
end

-- Lifts the tower: the ring of its range, and markers on the towers that it would merge with.
function TowerDrag:Begin()
    self.dragging = true
    self.tower.m_bIsDragging = true
    local ring = self:Ring()
    if not ring then return end
    ring:ShowRangeEffect(false)
    ring:SetRange(self.tower.m_attacker:Range())
    local towers = game():Get(OrvixLogic.TowerManager)
    ring:ShowSameEffect(towers:GetSameTowerInFactory(self.tower) or {}, towers:GetSameTowerInStage(self.tower))
end

function TowerDrag:Highlight(spot)
    local ring = self:Ring()
    if not ring then return end
    ring:ShowSingleDragOnFactoryEffect(spot ~= nil and spot.kind == "bench", spot and spot.slot or 0)
    ring:ShowRecoverAnimator(spot ~= nil and spot.kind == "recover")
end

function TowerDrag:Release(point)
    if self.dragging and self.tower:IsValid() then self:Drop(TowerDrag.SpotAt(TowerDrag.Ground(point))) end
    self:End()
end

local function describe(tower)
    return (tower.m_bInStage and "stage" or "bench") .. " slot " .. tower.m_iLocation
end

local RESULT_NAMES = {[Result.Swap] = "swap", [Result.Move] = "move", [Result.Upgrade] = "merge"}

local function kind(result)
    for value, name in pairs(RESULT_NAMES) do
        if result & value ~= 0 then return name end
    end
    return "refused"
end

function TowerDrag:Drop(spot)
    local tower, towers = self.tower, game():Get(OrvixLogic.TowerManager)
    if not spot or not towers then return end
    local from = describe(tower)
    if spot.kind == "recover" then
        towers:RecoverTower(tower)
        return print("Dragged a tower from " .. from .. " to the recover point")
    end
    if from == spot.kind .. " slot " .. spot.slot then return end
    -- The flag first: a tower that is still dragged would not be put down.
    tower.m_bIsDragging = false
    local result = spot.kind == "bench" and towers:TryMoveTowerToFactory(tower, spot.slot, false) or
                   towers:TryMoveTowerToStage(tower, spot.slot)
    print("Dragged a tower from " .. from .. " to " .. spot.kind .. " slot " .. spot.slot .. ": " .. kind(result))
end

function TowerDrag:End()
    if self.tower and self.dragging then
        self.tower.m_bIsDragging = false
        local ring = self:Ring()
        if ring then
            ring:HideRangeEffect()
            ring:ClearSameEffect()
            ring:ShowSingleDragOnFactoryEffect(false, 0)
            ring:ShowRecoverAnimator(false)
        end
    end
    self.tower = nil
    self.dragging = false
end

return TowerDrag
