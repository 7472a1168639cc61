#pragma once

#include "framework/state_mgr.h"

/// A state that can always be entered and left, and does nothing until that is overridden.
template <class Key, class Target>
class BasicState : public Object, public IState<Key, Target> {
public:
    bool CanEnter([[maybe_unused]] Target& target) override { return true; }
    bool CanExit([[maybe_unused]] Target& target) override { return true; }
    void Enter([[maybe_unused]] Target& target) override {}
    void Exit([[maybe_unused]] Target& target) override {}
    void Process([[maybe_unused]] Target& target) override {}
    Key Id() const override { return m_Id; }
    void SetId(Key value) override { m_Id = value; }

private:
    Key m_Id{};
};

/// Makes a `State` the one of its key, for all machines of its kind.
template <class State, class Target, class Key>
void RegisterState(Key key) {
    const Ref<State> state = Make<State>();
    state->SetId(key);
    StateMgr<Key, Target>::Register(key, state);
}
