-- A balance fix, published to the CDN without a new client: the monsters were too weak, and now each has four times
-- the health that the game works out for it. This file is packed over sample/module, which is otherwise unchanged
-- (docs/module.md, "Publishing a fix"); publishing the sample's own module again takes the fix back.
--
-- It replaces the monster manager's CalculateMonsterHealth, which gives the full health of each kind of monster of a
-- wave when the wave begins, in the world boss and the cycle challenge too. The slot takes the list form, as
-- slots.txt in the build says: the replacement gets one table with the manager and the monster's row, and its result
-- is the operation's.
jov.ReplaceType(OrvixLogic.MonsterManager)
local MonsterHealth = class "SampleFix.MonsterHealth"

MonsterHealth.FACTOR = 4
MonsterHealth.shown = false  -- whether the first monster's figures have been printed

MonsterHealth.__Hotfix_CalculateMonsterHealth = field(jov.Hotfix)

jov.ReplaceFunction()
function MonsterHealth.CalculateMonsterHealth(call)
    local manager, monster = call[1], call[2]
    local own = MonsterHealth.__Hotfix_CalculateMonsterHealth:Invoke(manager, monster)
    local fixed = own * MonsterHealth.FACTOR
    if not MonsterHealth.shown then
        MonsterHealth.shown = true
        print("Hot fix: a monster's health of " .. own:ToIntString() .. " is " .. fixed:ToIntString())
    end
    return fixed
end

return MonsterHealth
