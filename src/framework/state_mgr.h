#pragma once

#include <unordered_map>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/process_state.h"

/// One state of a `StateMgr`. It serves every machine of its kind, so each call hands it the target.
template <class Key, class Target>
class IState {
public:
    virtual ~IState() = default;

    virtual bool CanEnter(Target& target) = 0;
    virtual bool CanExit(Target& target) = 0;
    virtual void Enter(Target& target) = 0;
    virtual void Exit(Target& target) = 0;
    virtual void Process(Target& target) = 0;
    virtual Key Id() const = 0;
    virtual void SetId(Key value) = 0;
};

/// A state machine that drives a target. All machines of the same key and target types share one table of states.
template <class Key, class Target>
class StateMgr : public Object {
public:
    using State = IState<Key, Target>;

    /// The target owns the machine, or otherwise outlives it.
    explicit StateMgr(Target* target) : m_Target(target) {}

    /// Replaces the key's state, if it has one.
    static void Register(Key key, Ref<State> state) {
        if (m_StateMap.empty()) AtNextReset([] { m_StateMap.clear(); });
        m_StateMap[key] = std::move(state);
    }

    static bool FindState(Key key, Ref<State>& state) {
        const auto entry = m_StateMap.find(key);
        state = entry == m_StateMap.end() ? nullptr : entry->second;
        return entry != m_StateMap.end();
    }

    virtual void Process(Target& target) {
        if (const Ref<State> current = m_CurrStatus) current->Process(target);
    }

    /// False, with nothing changed, without a target, for an unknown key, or when either state refuses. A change to
    /// the current key leaves the state and enters it again.
    virtual bool ChangeState(Key key) {
        if (!m_Target) return false;
        const Ref<void> self = Lifetime().lock();
        const Ref<State> current = m_CurrStatus;
        if (current && !current->CanExit(*m_Target)) return false;
        Ref<State> next;
        if (!FindState(key, next) || !next || !next->CanEnter(*m_Target)) return false;

        if (current) current->Exit(*m_Target);
        m_CurrKey = key;
        m_CurrStatus = next;
        next->Enter(*m_Target);
        return true;
    }

    Key CurrStateKey() const { return m_CurrKey; }
    /// Null before the first change.
    Ref<State> CurrState() const { return m_CurrStatus; }

protected:
    Target* m_Target;

private:
    static inline std::unordered_map<Key, Ref<State>> m_StateMap;
    Key m_CurrKey{};
    Ref<State> m_CurrStatus;
};
