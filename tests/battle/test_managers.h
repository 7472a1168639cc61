#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "battle/game_manager.h"
#include "battle/map_events.h"

namespace OrvixLogic {

/// What the test managers were told, in order: "A.Awake", "B.Speed 2", …
using Journal = std::vector<std::string>;

/// A manager of `Interface` that writes each phase into a journal, and runs `onCall` after writing it.
template <class Interface>
class Journaling : public Object, public Interface {
public:
    explicit Journaling(std::string name = "", std::shared_ptr<Journal> journal = std::make_shared<Journal>())
        : name(std::move(name)), journal(std::move(journal)) {}

    void Login_Sycn_Phase(RoleData& /*role*/) override { Note("Sycn"); }
    void Login_Apply_Phase() override { Note("Apply"); }
    void LoginEnd() override { Note("LoginEnd"); }
    void Logout() override { Note("Logout"); }
    void OnGameSpeedChanged(float speed) override { Note(fmt::format("Speed {}", speed)); }
    void Awake(GameManager& /*manager*/) override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& call) {
        journal->push_back(name + "." + call);
        if (onCall) onCall(call);
    }

    std::string name;
    std::shared_ptr<Journal> journal;
    std::function<void(const std::string& call)> onCall;
};

class JournalManager : public Journaling<IManager> {
    using Journaling::Journaling;
};
/// Further kinds, so that several journal managers can be registered at once.
class JournalManagerB : public Journaling<IManager> {
    using Journaling::Journaling;
};
class JournalManagerC : public Journaling<IManager> {
    using Journaling::Journaling;
};

/// Counts its fixed steps, and runs `onStep` in each.
class StepManager : public Journaling<IDynamicFixedManager> {
public:
    using Journaling::Journaling;

    void FixedUpdate(float deltaTime, float gameSpeed) override {
        ++steps;
        lastDelta = deltaTime;
        lastSpeed = gameSpeed;
        if (onStep) onStep();
    }

    int steps = 0;
    float lastDelta = 0;
    float lastSpeed = 0;
    std::function<void()> onStep;
};

class StepManagerB : public StepManager {
    using StepManager::StepManager;
};

/// Records the deltas of its frames, and runs `onFrame` in each.
class FrameManager : public Journaling<IDynamicManager> {
public:
    using Journaling::Journaling;

    void Update(float deltaTime, float gameSpeed) override {
        deltas.push_back(deltaTime);
        lastSpeed = gameSpeed;
        if (onFrame) onFrame();
    }

    std::vector<float> deltas;
    float lastSpeed = 0;
    std::function<void()> onFrame;
};

/// Stands in for the map manager's events.
class FakeMapManager : public Journaling<IManager>, public IMapEvents {
public:
    using Journaling::Journaling;

    Signal<EMapChangedType, int>& PreLoadMapEvent() override { return preLoad; }
    Signal<EMapChangedType, Any>& MapChangingEvent() override { return changing; }

    Signal<EMapChangedType, int> preLoad;
    Signal<EMapChangedType, Any> changing;
};

/// Makes the managers at every login, after those of the game, through the module's hook.
inline void JoinEveryLogin(std::vector<std::function<Ref<IManager>()>> makers) {
    GameManager::OnBeforeInitManager = [makers = std::move(makers)] {
        for (const auto& make : makers)
            GameManager::Instance().AddManager(make());
    };
}

/// Adds these very managers at every login.
template <class... Managers>
void JoinEveryLogin(const Ref<Managers>&... managers) {
    JoinEveryLogin({[managers]() -> Ref<IManager> { return managers; }...});
}

}  // namespace OrvixLogic
