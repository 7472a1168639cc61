-- A plain list-and-buttons panel, laid out by the content's @ui/Panel.prefab: a tab for each page, the page's rows
-- (a line of text and up to three buttons each), the result of the last tap, and paging and close buttons. What a page
-- shows and does is its own (ui/progression_pages.lua); the panel only lays it out, and asks the page for its rows
-- again twice a second and after each tap, since the managers change when the server's answers come.
--
-- A page is {title = "…", name = "…", rows = function(context) … end, answers = {request = answer, …}}; each row is
-- {text = "…", actions = {{"label", action}, …}}, and an action returns what to show as its result (nil shows nothing).
-- The context's role sends the requests. The log tells of each page shown ("Panel: page 4 (science)"), each request
-- that a tap sent ("Panel: request reqUpLevelScience") and the server's answer to it, named by the page's `answers`
-- ("Panel: answer respUpLevelScience (0, 1001)"), besides what each tap gave ("Panel: science, 科技 #1 Lv.0 需 1 点,
-- 加点: 已发送").
local Layout = require "ui.layout"

local Panel = class "Sample.Panel"

Panel.LAYOUT = "resources/@ui/Panel.prefab"
Panel.ROWS = 8            -- rows on one page
Panel.ACTIONS = 3         -- buttons in one row
Panel.TABS_PER_LINE = 5
Panel.TAB_STEP = Vector2(104, 60)
Panel.ROW_STEP = 72
Panel.ACTION_STEP = 90
Panel.TEXT_WIDTH = 496    -- of a row's text beside no button; each button takes a step of it
Panel.REFRESH_SECONDS = 0.5

local find, text = Layout.Find, Layout.Text

local Event = Drovik.Event

-- `context` is handed to every page's rows.
function Panel:ctor(pages, context)
    self.pages = pages
    self.context = context
    self.page = 1
    self.first = 1       -- the first row shown of the page
    self.shown = {}      -- the rows on screen, by their place
    self.sinceRefresh = 0
    self.awaited = {}    -- by answer, the requests sent that it has not come back to yet
end

function Panel:IsOpen()
    return self.root ~= nil
end

-- Opens on a page (the first if none is given); false when the content has no layout.
function Panel:Open(page)
    if not self.root and not self:Build() then return false end
    self:ShowPage(page or self.page)
    return true
end

function Panel:Build()
    local layout = OrvixResourceMgr.Instance():LoadResource(SceneObject, Panel.LAYOUT, ResourceCacheType.rctNone)
    if not layout then
        print("There is no " .. Panel.LAYOUT .. ": the progression panel cannot open")
        return false
    end
    local root = layout:Instantiate()
    self.root = root
    self.result, self.pageText = text(root, "Result"), text(root, "Bottom/Page")
    self.buttons = {}  -- every button with its handler, so that Close can remove them
    self:Listen(find(root, "Close"), "Close")
    self:Listen(find(root, "Bottom/Prev"), "OnPrev")
    self:Listen(find(root, "Bottom/Next"), "OnNext")
    self:MakeTabs(find(root, "Tabs"), find(root, "Templates/Tab"))
    self:MakeRows(find(root, "Rows"), find(root, "Templates/Row"), find(root, "Templates/Action"))
    self:ListenToAnswers()
    print("Panel: open")
    return true
end

-- Each answer that the pages name takes one of the answer handlers, in the order first named.
function Panel:ListenToAnswers()
    self.answers = {}
    local heard = {}
    for _, page in ipairs(self.pages) do
        for _, answer in pairs(page.answers or {}) do
            if not heard[answer] and #self.answers < Panel.MAX_ANSWERS then
                heard[answer] = true
                table.insert(self.answers, answer)
                Event.registerOut(answer, self, "OnAnswer" .. #self.answers)
            end
        end
    end
end

-- Only the answers to the panel's own requests are told of.
function Panel:Answered(answer, ...)
    local awaited = self.awaited[answer] or 0
    if awaited == 0 then return end
    self.awaited[answer] = awaited - 1
    local values = {}
    for index = 1, select("#", ...) do values[index] = tostring((select(index, ...))) end
    print("Panel: answer " .. answer .. " (" .. table.concat(values, ", ") .. ")")
end

function Panel:Listen(object, method)
    local button = object:FindComponent(UiButton)
    button:Clicked():Add(bind(self, method))
    table.insert(self.buttons, {button = button, method = method})
    return button
end

function Panel:MakeTabs(parent, template)
    self.tabs = {}
    for index, page in ipairs(self.pages) do
        if index > Panel.MAX_TABS then break end
        local tab = template:Instantiate(UiRect.Of(parent))
        local column, line = (index - 1) % Panel.TABS_PER_LINE, (index - 1) // Panel.TABS_PER_LINE
        UiRect.Of(tab).Offset = Vector2(8 + column * Panel.TAB_STEP.x, -8 - line * Panel.TAB_STEP.y)
        text(tab, "Text").Text = page.title
        tab:SetActive(true)
        self.tabs[index] = self:Listen(tab, "OnTab" .. index)
    end
end

function Panel:MakeRows(parent, rowTemplate, actionTemplate)
    self.rows = {}
    for place = 1, Panel.ROWS do
        local object = rowTemplate:Instantiate(UiRect.Of(parent))
        UiRect.Of(object).Offset = Vector2(0, -(place - 1) * Panel.ROW_STEP)
        local row = {object = object, text = text(object, "Text"), textRect = UiRect.Of(find(object, "Text")),
                     actions = {}}
        for slot = 1, Panel.ACTIONS do
            local action = actionTemplate:Instantiate(UiRect.Of(object))
            UiRect.Of(action).Offset = Vector2(-8 - (Panel.ACTIONS - slot) * Panel.ACTION_STEP, 0)
            row.actions[slot] = {object = action, label = text(action, "Text"),
                                 button = self:Listen(action, "OnAction" .. place .. "_" .. slot)}
        end
        self.rows[place] = row
    end
end

function Panel:Close()
    if not self.root then return end
    for _, entry in ipairs(self.buttons) do entry.button:Clicked():Remove(bind(self, entry.method)) end
    self.buttons = {}
    Event.deregisterOut(self)
    self.awaited = {}
    self.root:Destroy()
    self.root = nil
    print("Panel: closed")
end

function Panel:ShowPage(page)
    if page ~= self.page then self.first = 1 end
    self.page = page
    print("Panel: page " .. page .. " (" .. self:PageName() .. ")")
    self:ShowResult("")
    self:Refresh()
end

function Panel:PageName()
    local page = self.pages[self.page]
    return page.name or page.title
end

function Panel:ShowResult(words)
    if self.root then self.result.Text = words end
end

-- Asks the page for its rows and shows those of the current screenful. A page whose rows fail shows the error.
function Panel:Refresh()
    if not self.root then return end
    self.sinceRefresh = 0
    for index, tab in ipairs(self.tabs) do tab.Usable = index ~= self.page end
    local ok, rows = pcall(self.pages[self.page].rows, self.context)
    if not ok then
        print("Panel: page " .. self:PageName() .. " failed: " .. tostring(rows))
        rows = {{text = tostring(rows)}}
    end
    local count = #rows
    while self.first > 1 and self.first > count do self.first = self.first - Panel.ROWS end
    self.shown = {}
    for place, row in ipairs(self.rows) do
        local entry = rows[self.first + place - 1]
        self.shown[place] = entry
        row.object:SetActive(entry ~= nil)
        if entry then self:ShowRow(row, entry) end
    end
    local pages = math.max(1, (count + Panel.ROWS - 1) // Panel.ROWS)
    self.pageText.Text = string.format("%d / %d", (self.first - 1) // Panel.ROWS + 1, pages)
end

function Panel:ShowRow(row, entry)
    row.text.Text = entry.text
    local actions = entry.actions or {}
    local size = row.textRect:OwnSize()
    row.textRect.OwnSize = Vector2(Panel.TEXT_WIDTH - #actions * Panel.ACTION_STEP, size.y)
    -- The buttons fill from the right, so that a row's last action always stands at its edge.
    local skip = Panel.ACTIONS - #actions
    for slot, action in ipairs(row.actions) do
        local given = actions[slot - skip]
        action.object:SetActive(given ~= nil)
        if given then action.label.Text = given[1] end
    end
end

-- Twice a second while open, as the server's answers change what the managers hold.
function Panel:Update(deltaTime)
    if not self.root then return end
    self.sinceRefresh = self.sinceRefresh + deltaTime
    if self.sinceRefresh >= Panel.REFRESH_SECONDS then self:Refresh() end
end

function Panel:OnPrev()
    if self.first > 1 then self.first = self.first - Panel.ROWS end
    self:Refresh()
end

function Panel:OnNext()
    local ok, rows = pcall(self.pages[self.page].rows, self.context)
    if ok and self.first + Panel.ROWS <= #rows then self.first = self.first + Panel.ROWS end
    self:Refresh()
end

-- Runs the tapped action and shows what it gave, or its error.
function Panel:RunAction(place, slot)
    local entry = self.shown[place]
    local actions = entry and entry.actions or {}
    local action = actions[slot - (Panel.ACTIONS - #actions)]
    if not action then return end
    local ok, result = self:Sending(action[2])
    local words = ok and result ~= nil and (action[1] .. "：" .. tostring(result)) or nil
    if not ok then words = action[1] .. " failed: " .. tostring(result) end
    print("Panel: " .. self:PageName() .. ", " .. entry.text .. ", " .. action[1] .. ": " ..
          tostring(ok and result or words))
    if words then self:ShowResult(words) end
    self:Refresh()
end

-- Runs the action as pcall does, with a line for each request that it hands the role to send, and awaits the answer
-- that the page names for it. The role's sender is only lent for the call.
function Panel:Sending(action)
    local role = self.context and self.context.role
    if not role or not role.send then return pcall(action) end
    local send, answers = role.send, self.pages[self.page].answers or {}
    role.send = function(name, ...)
        local went = send(name, ...)
        print("Panel: request " .. name .. (went and "" or " not sent"))
        local answer = answers[name]
        if went and answer then self.awaited[answer] = (self.awaited[answer] or 0) + 1 end
        return went
    end
    local results = table.pack(pcall(action))
    role.send = send
    return table.unpack(results, 1, results.n)
end

-- One handler per tab, per button place and per answer, so that each can be removed by name.
Panel.MAX_TABS = 12
Panel.MAX_ANSWERS = 32
for index = 1, Panel.MAX_ANSWERS do
    Panel["OnAnswer" .. index] = function(self, ...) self:Answered(self.answers[index], ...) end
end
for index = 1, Panel.MAX_TABS do
    Panel["OnTab" .. index] = function(self) self:ShowPage(index) end
end
for place = 1, Panel.ROWS do
    for slot = 1, Panel.ACTIONS do
        Panel["OnAction" .. place .. "_" .. slot] = function(self) self:RunAction(place, slot) end
    end
end

return Panel
