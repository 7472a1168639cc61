-- Reads JSON text into Lua values: objects and arrays become tables, null becomes nil. Enough for the server
-- list's entry, which the boot keeps as text.
local Json = class "Net.Json"

local ESCAPES = {['"'] = '"', ["\\"] = "\\", ["/"] = "/", b = "\b", f = "\f", n = "\n", r = "\r", t = "\t"}

local function fail(text, at, what)
    error(string.format("Net.Json: %s at byte %d of %q", what, at, text:sub(1, 80)))
end

local function skipSpace(text, at)
    return text:find("[^ \t\r\n]", at) or #text + 1
end

local readValue

local function readString(text, at)
    local parts, from = {}, at + 1
    while true do
        local stop = text:find('["\\]', from)
        if not stop then fail(text, at, "an unended string") end
        parts[#parts + 1] = text:sub(from, stop - 1)
        if text:sub(stop, stop) == '"' then return table.concat(parts), stop + 1 end
        local kind = text:sub(stop + 1, stop + 1)
        if kind == "u" then
            local code = tonumber(text:sub(stop + 2, stop + 5), 16)
            if not code then fail(text, stop, "a bad \\u escape") end
            parts[#parts + 1] = utf8.char(code)
            from = stop + 6
        else
            parts[#parts + 1] = ESCAPES[kind] or fail(text, stop, "a bad escape")
            from = stop + 2
        end
    end
end

local function readList(text, at, close, readItem)
    at = skipSpace(text, at + 1)
    if text:sub(at, at) == close then return at + 1 end
    while true do
        at = skipSpace(text, readItem(at))
        local separator = text:sub(at, at)
        if separator == close then return at + 1 end
        if separator ~= "," then fail(text, at, "a missing comma") end
        at = skipSpace(text, at + 1)
    end
end

function readValue(text, at)
    at = skipSpace(text, at)
    local first = text:sub(at, at)
    if first == '"' then return readString(text, at) end
    if first == "{" then
        local object = {}
        local after = readList(text, at, "}", function(from)
            if text:sub(from, from) ~= '"' then fail(text, from, "a missing key") end
            local key, colon = readString(text, from)
            colon = skipSpace(text, colon)
            if text:sub(colon, colon) ~= ":" then fail(text, colon, "a missing colon") end
            local value, next = readValue(text, colon + 1)
            object[key] = value
            return next
        end)
        return object, after
    end
    if first == "[" then
        local array, count = {}, 0
        local after = readList(text, at, "]", function(from)
            local value, next = readValue(text, from)
            count = count + 1
            array[count] = value  -- a null leaves a hole
            return next
        end)
        return array, after
    end
    if text:sub(at, at + 3) == "true" then return true, at + 4 end
    if text:sub(at, at + 4) == "false" then return false, at + 5 end
    if text:sub(at, at + 3) == "null" then return nil, at + 4 end
    local number = tonumber(text:match("^-?%d+%.?%d*[eE]?[-+]?%d*", at) or "")
    if number then
        local digits = text:match("^-?%d+%.?%d*[eE]?[-+]?%d*", at)
        return math.tointeger(number) or number, at + #digits
    end
    fail(text, at, "an unexpected character")
end

-- The value that the text holds. Throws on anything but one JSON value.
function Json.Decode(text)
    local value, after = readValue(text, 1)
    if skipSpace(text, after) <= #text then fail(text, after, "text after the value") end
    return value
end

return Json
