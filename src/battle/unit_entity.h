#pragma once

#include <array>
#include <vector>

#include "battle/unit_component.h"
#include "platform/core/delegate.h"
#include "platform/math/rotation.h"

namespace OrvixLogic {

/// Whatever acts in the battle: tower, pet, monster, projectile, summon. A unit carries its behaviour in up to ten
/// components, which it ticks in the order they were added. `EntityManager::Instantiate` makes one and lists it for
/// the fixed step.
///
/// `Destroy` only invalidates: the unit stays readable for whoever still holds it (a projectile its tower, a view its
/// monster), and it is dropped from the live list at the next fixed step.
class UnitEntity : public Object {
public:
    static constexpr int MAX_COMPONENTS = 10;

    using DestroyCallback = Delegate<void(UnitEntity& entity)>;

    /// The source of the effects and damage that no unit of the map deals (pet skills, challenge skills). It is never
    /// listed or ticked.
    static UnitEntity& SkillDoll();

    bool IsValid() const { return m_bValid; }

    Vector3 eulerAngles() const { return rotation.EulerAngles(); }
    void SeteulerAngles(Vector3 value) { rotation = Rotation::FromEuler(value); }
    Vector3 right() const { return rotation.Right(); }
    void Setright(Vector3 value) { rotation = Rotation::Between(Vector3::RIGHT, value); }
    Vector3 up() const { return rotation.Up(); }
    void Setup(Vector3 value) { rotation = Rotation::Between(Vector3::UP, value); }
    Vector3 forward() const { return rotation.Forward(); }
    void Setforward(Vector3 value) { rotation = Rotation::Looking(value); }

    /// Makes a `T`, gives it this unit and wakes it. Throws `std::length_error` past `MAX_COMPONENTS`.
    template <class T>
    Ref<T> AddComponent() {
        const Ref<T> component = Make<T>();
        AddComponentObject(component);
        return component;
    }
    void AddComponentObject(const Ref<UnitComponent>& component);

    /// The first component that is a `T` or derives from one, in the order they were added; null when none is.
    template <class T>
    Ref<T> GetComponent() const {
        for (int index = 0; index < m_iComponentCount; ++index) {
            if (Ref<T> found = As<T>(m_components[index])) return found;
        }
        return nullptr;
    }

    int ComponentCount() const { return m_iComponentCount; }
    Ref<UnitComponent> ComponentAt(int index) const;

    /// Once only: runs the before-destroy callbacks, the last registered first, then `OnDestroy` of the unit and of
    /// each component. Callbacks registered meanwhile do not run.
    void Destroy();
    /// The same callback may be listed twice, and then runs twice.
    void RegisterBeforeDestroyCallback(DestroyCallback callback);
    /// Removes the first listing; nothing when there is none.
    void DeregisterBeforeDestroyCallback(const DestroyCallback& callback);

    /// The unit's `Update`, then each component's, also when one of them destroys the unit.
    void OnUpdate(float deltaTime, float gameSpeed);

    /// Where a unit kind adds its components.
    virtual void Awake();
    virtual void OnDestroy();
    virtual void Update(float deltaTime, float gameSpeed);
    /// `Start` of each component, in the order they were added.
    virtual void StartComponent();

    int m_id = 0;  ///< The configuration id: of the tower, monster, projectile or summon.
    /// The unit that made this one: the tower of a projectile or summon. Held, so that a sold tower's shots can still
    /// read it.
    Ref<UnitEntity> m_owner;
    Vector3 position;  ///< World space.
    Rotation rotation;

private:
    bool m_bValid = true;
    std::vector<DestroyCallback> m_destroyCallbacks;
    int m_iComponentCount = 0;
    /// Only ever added to, so a walk by index may call them without holding them.
    std::array<Ref<UnitComponent>, MAX_COMPONENTS> m_components;
};

}  // namespace OrvixLogic
