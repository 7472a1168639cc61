/*
 * Adds the relic's change to the map manager's coefficient by reading it and writing back the sum,
 * so what is already in it is kept. Without a map manager the change is dropped.
 */
#include "progression/relics/effectors/relictor_effector_hello_world.h"

#include "battle/game_manager.h"
#include "battle/map/game_map_manager.h"

namespace OrvixLogic {

RelictorEffector_HelloWorld::RelictorEffector_HelloWorld(RelictorData& data)
    : RelictorEffectorBase(data, false), m_gameMapManager(Share(GameManager::Instance().Get<GameMapManager>())) {
    if (m_gameMapManager.expired()) LogLacking("map manager");
}

void RelictorEffector_HelloWorld::AddToFigure(float change) {
    if (const Ref<GameMapManager> maps = m_gameMapManager.lock()) {
        maps->SetHelloWorldBetterCoef(maps->HelloWorldBetterCoef() + change);
    }
}

}  // namespace OrvixLogic
