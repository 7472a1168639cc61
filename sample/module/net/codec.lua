-- The values of the sample's message bodies, written and read the way the sample's game server does
-- (docs/protocol.md): a tag byte, then the value.
local Codec = class "Net.Codec"

Codec.NIL = 0
Codec.FALSE = 1
Codec.TRUE = 2
Codec.INTEGER = 3  -- 64 bits, signed
Codec.NUMBER = 4   -- a double
Codec.TEXT = 5     -- a 32-bit length, then the bytes
Codec.LIST = 6     -- a 32-bit count, then the values
Codec.RECORD = 7   -- a 32-bit count, then each field's name (as a text) and value

local MAX_DEPTH = 32

local function isList(value)
    local count = 0
    for _ in pairs(value) do count = count + 1 end
    return count == #value
end

local function writeValue(bundle, value, depth)
    if depth > MAX_DEPTH then error("Net.Codec: the values nest too deep") end
    local kind = type(value)
    if value == nil then
        bundle:writeUint8(Codec.NIL)
    elseif kind == "boolean" then
        bundle:writeUint8(value and Codec.TRUE or Codec.FALSE)
    elseif math.type(value) == "integer" then
        bundle:writeUint8(Codec.INTEGER)
        bundle:writeInt64(value)
    elseif kind == "number" then
        bundle:writeUint8(Codec.NUMBER)
        bundle:writeDouble(value)
    elseif kind == "string" then
        bundle:writeUint8(Codec.TEXT)
        bundle:writeBlob(value)
    elseif kind == "table" and isList(value) then
        bundle:writeUint8(Codec.LIST)
        bundle:writeUint32(#value)
        for _, item in ipairs(value) do writeValue(bundle, item, depth + 1) end
    elseif kind == "table" then
        local names = {}
        for name in pairs(value) do
            if type(name) ~= "string" then error("Net.Codec: a record's field names must be texts") end
            names[#names + 1] = name
        end
        table.sort(names)
        bundle:writeUint8(Codec.RECORD)
        bundle:writeUint32(#names)
        for _, name in ipairs(names) do
            bundle:writeBlob(name)
            writeValue(bundle, value[name], depth + 1)
        end
    else
        error("Net.Codec: cannot write a " .. kind)
    end
end

local function readText(stream)
    return stream:readBlob():ToString()
end

local function readCount(stream)
    local count = stream:readUint32()
    if count > stream:length() then error("Net.Codec: a count of " .. count .. " passes the body's end") end
    return count
end

local function readValue(stream, depth)
    if depth > MAX_DEPTH then error("Net.Codec: the values nest too deep") end
    local tag = stream:readUint8()
    if tag == Codec.NIL then return nil end
    if tag == Codec.FALSE then return false end
    if tag == Codec.TRUE then return true end
    if tag == Codec.INTEGER then return stream:readInt64() end
    if tag == Codec.NUMBER then return stream:readDouble() end
    if tag == Codec.TEXT then return readText(stream) end
    if tag == Codec.LIST then
        local list = {}
        for index = 1, readCount(stream) do list[index] = readValue(stream, depth + 1) end
        return list
    end
    if tag == Codec.RECORD then
        local record = {}
        for _ = 1, readCount(stream) do
            local name = readText(stream)
            record[name] = readValue(stream, depth + 1)
        end
        return record
    end
    error("Net.Codec: unknown value tag " .. tag)
end

-- Writes the values one after another into the bundle's current message. Pass the count when a value may be nil.
function Codec.Write(bundle, values, count)
    for index = 1, count or #values do writeValue(bundle, values[index], 0) end
end

-- The values up to the end of the body, and their count.
function Codec.Read(stream)
    local values, count = {}, 0
    while stream:length() > 0 do
        count = count + 1
        values[count] = readValue(stream, 0)
    end
    return values, count
end

return Codec
