#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/running_colliders.h"
#include "platform/physics/trigger_listener.h"
#include "platform/scene/scene_object.h"

namespace {

/// Two colliders that overlap. Held, so that one freed while touching can still be named in the pair's end.
struct Contact {
    Ref<BoxCollider> first;  ///< The one that began to run first.
    Ref<BoxCollider> second;

    bool Joins(const BoxCollider& a, const BoxCollider& b) const {
        return (first.get() == &a && second.get() == &b) || (first.get() == &b && second.get() == &a);
    }
};

/// In the order they began.
std::vector<Contact> touching;

const ResetHook forgetContacts(ResetStage::Platform, [] { std::exchange(touching, {}); });

/// Keeps a nearly parallel pair of edges from giving a cross product that separates by rounding alone.
constexpr float PARALLEL_SLACK = 1e-6f;

/// The separating-axis test of two turned boxes: the three face normals of each, and the nine crosses of their edges.
/// Boxes that only touch overlap.
bool Overlap(const detail::WorldBox& a, const detail::WorldBox& b) {
    const Vector3 axesA[] = {a.rotation.Right(), a.rotation.Up(), a.rotation.Forward()};
    const Vector3 axesB[] = {b.rotation.Right(), b.rotation.Up(), b.rotation.Forward()};
    const float halfA[] = {a.half.x, a.half.y, a.half.z};
    const float halfB[] = {b.half.x, b.half.y, b.half.z};
    const Vector3 offset = b.center - a.center;
    float turn[3][3];  // B's axes in A's frame.
    float reach[3][3];
    float apart[3];  // The offset in A's frame.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            turn[i][j] = Dot(axesA[i], axesB[j]);
            reach[i][j] = std::abs(turn[i][j]) + PARALLEL_SLACK;
        }
        apart[i] = Dot(offset, axesA[i]);
    }
    for (int i = 0; i < 3; ++i) {
        const float spanB = halfB[0] * reach[i][0] + halfB[1] * reach[i][1] + halfB[2] * reach[i][2];
        if (std::abs(apart[i]) > halfA[i] + spanB) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float spanA = halfA[0] * reach[0][j] + halfA[1] * reach[1][j] + halfA[2] * reach[2][j];
        const float distance = apart[0] * turn[0][j] + apart[1] * turn[1][j] + apart[2] * turn[2][j];
        if (std::abs(distance) > spanA + halfB[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float spanA = halfA[i1] * reach[i2][j] + halfA[i2] * reach[i1][j];
            const float spanB = halfB[j1] * reach[i][j2] + halfB[j2] * reach[i][j1];
            const float distance = apart[i2] * turn[i1][j] - apart[i1] * turn[i2][j];
            if (std::abs(distance) > spanA + spanB) return false;
        }
    }
    return true;
}

bool CanTouch(const BoxCollider& a, const BoxCollider& b) {
    return a.IsRunning() && b.IsRunning() && (a.IsTrigger() || b.IsTrigger()) && &a.Owner() != &b.Owner();
}

bool StillTouching(const Contact& contact) {
    return CanTouch(*contact.first, *contact.second) &&
           Overlap(detail::BoxInWorld(*contact.first), detail::BoxInWorld(*contact.second));
}

/// The overlapping pairs that `kept` lacks, in the order of the running list. Calls nothing.
std::vector<Contact> NewContacts(const std::vector<Contact>& kept) {
    const std::vector<BoxCollider*>& running = detail::RunningColliders();
    std::vector<detail::WorldBox> boxes;
    boxes.reserve(running.size());
    for (const BoxCollider* collider : running) {
        boxes.push_back(detail::BoxInWorld(*collider));
    }
    std::vector<Contact> begun;
    for (std::size_t i = 0; i < running.size(); ++i) {
        for (std::size_t j = i + 1; j < running.size(); ++j) {
            const BoxCollider& a = *running[i];
            const BoxCollider& b = *running[j];
            if (!CanTouch(a, b) || !Overlap(boxes[i], boxes[j])) continue;
            if (std::ranges::any_of(kept, [&](const Contact& contact) { return contact.Joins(a, b); })) continue;
            begun.push_back({Share(running[i]), Share(running[j])});
        }
    }
    return begun;
}

/// Each running listener on `side`'s object, asked again just before its turn.
void Tell(const BoxCollider& side, BoxCollider& other, void (TriggerListener::*call)(BoxCollider&)) {
    for (const Ref<SceneComponent>& component : side.Owner().FindComponentsOfType(TypeId::Of<TriggerListener>())) {
        if (!component->IsRunning()) continue;
        TriggerListener* const listener = As<TriggerListener>(component.get());
        FrameLoop::Guard([&] { (listener->*call)(other); });
    }
}

void TellBoth(const Contact& contact, void (TriggerListener::*call)(BoxCollider&)) {
    Tell(*contact.first, *contact.second, call);
    Tell(*contact.second, *contact.first, call);
}

void FindContacts() {
    const std::vector<BoxCollider*>& running = detail::RunningColliders();
    if (touching.empty() && std::ranges::none_of(running, &BoxCollider::IsTrigger)) return;
    std::vector<Contact> ended;
    std::vector<Contact> kept;
    for (Contact& contact : std::exchange(touching, {})) {
        (StillTouching(contact) ? kept : ended).push_back(std::move(contact));
    }
    const std::vector<Contact> begun = NewContacts(kept);
    touching = std::move(kept);
    for (const Contact& contact : ended) {
        TellBoth(contact, &TriggerListener::OnTriggerExit);
    }
    for (const Contact& contact : begun) {
        if (!contact.first->IsRunning() || !contact.second->IsRunning()) continue;
        touching.push_back(contact);
        TellBoth(contact, &TriggerListener::OnTriggerEnter);
    }
}

const FrameHook findContacts(FramePhase::Contacts, &FindContacts);

}  // namespace
