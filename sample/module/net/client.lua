-- The module's connection to the game server. `Net.Client.Start(serverInfo, options)` connects with the chosen
-- transport, logs in, keeps a heartbeat, reconnects after a drop and turns the server's messages into named out
-- events of `Drovik.Event`. It drives the connection and both event drains in every frame.
local Codec = require "net.codec"
local Json = require "net.json"

local Client = class "Net.Client"

local Event = Drovik.Event
local Messages = Drovik.Messages

-- The message kinds of the sample's protocol (docs/protocol.md).
local LOGIN = "Baseapp_loginBaseapp"
local HEARTBEAT = "Baseapp_onClientActiveTick"
local CALL = "Entity_onRemoteMethodCall"

-- The port key of the server-list entry, for each transport.
Client.PORT_KEYS = {tcp = "game_tcp_port", ws = "game_ws_port", kcp = "game_kcp_port"}

Client.current = nil  -- the client that `Start` made last

-- serverInfo: the chosen entry of the server list, as the boot keeps it (JSON text,
-- OrvixStatic.OrvixServerSelector.s_curServerInfo) or as a table; it names "game_host" and "game_tcp_port",
-- "game_ws_port", "game_kcp_port". options, all optional:
--   transport          "tcp" (the default), "ws" or "kcp"
--   encrypt            whether to use the filter; by default as DrovikArgs.networkEncryptType says
--   account, password  the login; "guest" and "" by default
--   heartbeatSeconds   between two heartbeats, of real time; DrovikArgs.serverHeartbeatTick by default
--   missedBeats        heartbeats in a row without a word from the server that count as a drop; 3 by default
--   reconnectSeconds   the wait before connecting again, of real time; 2 by default
--   receiveBytes       the least size of the receive ring; 65536 by default, because entering the game is one burst
--                      of events that does not fit into the ring's built-in size
--   convert            convert(name, arguments, count) gives the arguments of a server event as its listeners take
--                      them, or nil to drop the event; by default they go as they came
-- Stops the client that was started before.
function Client.Start(serverInfo, options)
    if Client.current then Client.current:Stop() end
    local client = Client(serverInfo, options or {})
    Client.current = client
    client:Run()
    return client
end

function Client:ctor(serverInfo, options)
    if type(serverInfo) == "string" then serverInfo = Json.Decode(serverInfo) end
    local args = Drovik.DrovikArgs()
    self.transport = options.transport or "tcp"
    local portKey = Client.PORT_KEYS[self.transport]
    if not portKey then error("Net.Client: no transport " .. tostring(self.transport)) end
    self.host = serverInfo["game_host"]
    self.port = math.tointeger(serverInfo[portKey])
    if not self.host or not self.port then error("Net.Client: the server entry has no " .. portKey) end
    if options.encrypt == nil then
        self.encrypt = args.networkEncryptType == Drovik.NETWORK_ENCRYPT_TYPE.ENCRYPT_TYPE_BLOWFISH
    else
        self.encrypt = options.encrypt
    end
    self.account = options.account or "guest"
    self.password = options.password or ""
    self.heartbeatSeconds = options.heartbeatSeconds or args.serverHeartbeatTick
    self.missedBeats = options.missedBeats or 3
    self.reconnectSeconds = options.reconnectSeconds or 2
    local receiveBytes = options.receiveBytes or 65536
    if Drovik.DrovikArgs.TCP_RECV_BUFFER_MAX < receiveBytes then Drovik.DrovikArgs.TCP_RECV_BUFFER_MAX = receiveBytes end
    self.convert = options.convert or function(_, arguments) return arguments end

    self.connection = nil
    self.loggedIn = false
    self.everLoggedIn = false
    self.unanswered = 0   -- heartbeats sent since the server's last message
    self.generation = 0   -- counts connections, so that the routines of an earlier one end
    self.stopped = false
end

function Client:Run()
    if #Messages.messages == 0 then Messages.init() end
    Drovik.Message.messageHandler = bind(self, "OnMessage")
    Event.registerIn("_closeNetwork", self, "OnCloseNetwork")
    self:Connect()
    routine(self.Pump, self):Start()
end

-- Ends the connection for good, without a reconnect.
function Client:Stop()
    self.stopped = true
    self.loggedIn = false
    Event.deregisterIn(self)
    Drovik.Message.messageHandler = nil
    if self.connection then self.connection:close() end
    if Client.current == self then Client.current = nil end
end

-- Sends a call that the server answers with events. False unless logged in.
function Client:Call(name, ...)
    if not self:CanCall() then return false end
    return self:Send(CALL, {name, ...}, select("#", ...) + 1)
end

-- Whether a call would go out now.
function Client:CanCall()
    return self.loggedIn and self.connection ~= nil and self.connection:valid()
end

function Client:IsLoggedIn()
    return self.loggedIn
end

function Client:NewConnection()
    if self.transport == "ws" then return Drovik.NetworkInterfaceWTCP(self.host, self.port) end
    if self.transport == "kcp" then return Drovik.NetworkInterfaceKCP() end
    return Drovik.NetworkInterfaceTCP()
end

function Client:Connect()
    if self.stopped then return end
    self.generation = self.generation + 1
    self.connection = self.connection or self:NewConnection()
    self.connection:setFilter(nil)
    self.connection:connectTo(self.host, self.port, bind(self, "OnConnected"), self.generation)
end

function Client:OnConnected(_, _, success, generation)
    if self.stopped or generation ~= self.generation then return end
    if not success then return self:Reconnect() end
    self.unanswered = 0
    self:LogIn()
    routine(self.Beat, self, generation):Start()
end

-- The key goes in the clear, in the login; everything after it is encrypted both ways.
function Client:LogIn()
    local filter = self.encrypt and Drovik.BlowfishFilter() or nil
    local key = filter and filter:key():ToString() or ""
    self:Send(LOGIN, {self.account, self.password, key})
    if filter then self.connection:setFilter(filter) end
end

function Client:Send(kind, values, count)
    local connection = self.connection
    if not connection or not connection:valid() then return false end
    local bundle = Drovik.Bundle.createObject()
    bundle:newMessage(Messages.messages[kind])
    Codec.Write(bundle, values, count)
    bundle:send(connection)
    return true
end

-- Waits for that much real time. The game's frames may run faster than the clock, and the server answers by the clock.
local function waitReal(seconds)
    local due = FrameClock.RealTime() + seconds
    wait(function() return FrameClock.RealTime() >= due end)
end

function Client:Beat(generation)
    while not self.stopped and generation == self.generation do
        waitReal(self.heartbeatSeconds)
        if self.stopped or generation ~= self.generation then return end
        if self.unanswered >= self.missedBeats then return self:Lost() end
        self.unanswered = self.unanswered + 1
        self:Send(HEARTBEAT, {})
    end
end

function Client:Pump()
    while not self.stopped do
        local connection = self.connection
        if connection then
            local ok, problem = pcall(connection.process, connection)
            if not ok then print("Net.Client: " .. tostring(problem)) end
        end
        Event.processInEvents()
        Event.processOutEvents()
        wait()
    end
end

-- The connection is of no more use: read what came last, then close it and connect again.
function Client:OnCloseNetwork(connection)
    if self.stopped or connection ~= self.connection then return end
    pcall(connection.process, connection)
    self:Lost()
end

function Client:Lost()
    if self.stopped then return end
    self.generation = self.generation + 1
    self.loggedIn = false
    self.connection:close()
    self:Reconnect()
end

function Client:Reconnect()
    local generation = self.generation
    routine(function()
        waitReal(self.reconnectSeconds)
        if generation == self.generation then self:Connect() end
    end):Start()
end

-- Every message of the server, on the main thread, from `process`.
function Client:OnMessage(id, stream)
    self.unanswered = 0
    local kind = Messages.clientMessages[id].name
    if kind == "Client_onRemoteMethodCall" then
        local values, count = Codec.Read(stream)
        local arguments = {}
        for index = 2, count do arguments[index - 1] = values[index] end
        local typed = self.convert(values[1], arguments, count - 1)
        if typed then Event.fireOut(values[1], typed) end
        return
    end
    if kind == "Client_onLoginSuccessfully" then
        local values = Codec.Read(stream)
        self.loggedIn = true
        local again = self.everLoggedIn
        self.everLoggedIn = true
        return Event.fireOut(again and "onReloginBaseappSuccessfully" or "onLoginBaseapp", {values[1]})
    end
    if kind == "Client_onLoginBaseappFailed" or kind == "Client_onKicked" then
        local code = stream:readUint16()
        self:Stop()
        return Event.fireOut(kind == "Client_onKicked" and "onKicked" or "onLoginBaseappFailed", {code})
    end
end

return Client
