-- The sample's sounds: the ids that the tables and the game play, registered with the audio player, and the music,
-- which changes to the boss's track (with its horn) while the current stage is a boss stage. The files are made by
-- tools/make_sounds.py.
local Sounds = class "Sample.Sounds"

local FOLDER = "resources/@sound/"
local BATTLE_MUSIC, BOSS_MUSIC, BOSS_HORN = 100, 101, 102

-- Sound id -> file. Ids 1 to 5 are those of the tower and summon rows; 35, 37, 41 and 1003 are the game's own.
Sounds.files = {
    [1] = "shot", [2] = "hit", [3] = "blast", [4] = "zap", [5] = "beam",
    [35] = "build", [37] = "merge", [41] = "equip", [1003] = "upgrade",
    [BATTLE_MUSIC] = "music_battle", [BOSS_MUSIC] = "music_boss", [BOSS_HORN] = "boss",
}

function Sounds:ctor()
    self.track = nil
end

function Sounds:Player()
    return OrvixLogic.AudioPlayer.Instance()
end

-- Registers every sound; without an audio player in the scene the sample plays none.
function Sounds:Start()
    local player = self:Player()
    if not player then return print("The scene has no audio player: the sample plays no sound") end
    for id, name in pairs(Sounds.files) do
        player:AddFilePathDic(id, FOLDER .. name .. ".wav")
    end
end

-- Plays the music of the stage now shown; called in every frame of the battle.
function Sounds:Follow(stage)
    local player = self:Player()
    if not player or not stage then return end
    local track = stage:CheckBossLevel(stage:CurrentMapLevel()) and BOSS_MUSIC or BATTLE_MUSIC
    if track == self.track then return end
    if track == BOSS_MUSIC then player:PlaySound(BOSS_HORN) end
    player:PlayBGM(track)
    self.track = track
end

return Sounds
