#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/records/skill_data.h"
#include "effects/skills/skill_manager.h"
#include "server_client/server_records.h"
#include "support/battle_fixture.h"
#include "support/log_capture.h"
#include "support/test_module.h"

namespace OrvixLogic {
namespace {

/// The sample module's converters of the skill events, fed with the plain values that the sample server sends.
constexpr char SKILLS[] = R"(
local App = require "app"

local fire = require "test.fire"

function App:FireCooldowns(now)
    fire("ntfSkillCD", {{Id = 1, CD = now + 20}, {Id = 9, CD = 0}, {Id = 2, CD = now + 70}})
end

function App:AnswerCast(skill, ending)
    fire("respUseSkill", 0, skill, ending)
end
)";

/// The module starts first, as it does in the game: it registers the tables.
class SampleSkillsTest : public testing::Test {
protected:
    SampleSkillsTest() {
        StartSampleModule("test/skills.lua", SKILLS);
        battle.tables.LoadSample();
        battle.tables.FillLookupMaps();
    }

    static SkillController& Controller(std::size_t index) {
        return *GameManager::Instance().Get<SkillManager>()->SkillList().at(index)->m_skillController;
    }

    BattleFixture battle;
};

TEST_F(SampleSkillsTest, TheModuleHandsTheServersCooldownsAndAnswersToTheSkills) {
    battle.state->battlePetId = 1;  // Rally and Forge.
    battle.Game().Login(battle.role);
    LogCapture log;
    const int now = battle.ServerSeconds();
    CallModule("FireCooldowns", {now});
    const auto pet = Make<Drovik::PetInfo>();
    pet->pet_id = 1;
    pet->level = 1;
    BattleFixture::Deliver("ntfPetList", {std::vector<Ref<Drovik::PetInfo>>{pet}});
    battle.Game().LoginEnd();
    EXPECT_EQ(Controller(0).CurrentCooldown(), 20);
    EXPECT_LE(Controller(1).CurrentCooldown(), 0);

    Controller(0).SetEndTime(now);
    CallModule("AnswerCast", {1, now + 30});
    EXPECT_EQ(Controller(0).CurrentCooldown(), 30);
    EXPECT_EQ(Controller(0).DelayDataList().size(), 1u) << "cast";
    EXPECT_FALSE(log.Has("is dropped"));
}

}  // namespace
}  // namespace OrvixLogic
