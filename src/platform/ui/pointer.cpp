#include "platform/ui/pointer.h"

#include <ranges>
#include <vector>

#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/touch.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_clip.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_rect.h"

namespace {

/// The components of one object that get one kind of event.
template <class Interface>
class Receivers {
public:
    Receivers() = default;

    explicit Receivers(const Ref<UiGraphic>& touched) {
        for (Transform* node = touched ? &touched->GetTransform() : nullptr; node && IsEmpty(); node = node->Parent()) {
            for (const Ref<SceneComponent>& component : node->Owner().Components()) {
                if (component->IsRunning() && As<Interface>(component)) m_components.push_back(component);
            }
        }
    }

    bool IsEmpty() const { return m_components.empty(); }
    const SceneObject* Owner() const { return IsEmpty() ? nullptr : &m_components.front()->Owner(); }

    /// Passes over those that have stopped running.
    void Send(void (Interface::*event)(const Touch&), Touch touch) const {
        for (const Ref<SceneComponent>& component : m_components) {
            if (component->IsRunning()) FrameLoop::Guard([&] { (*As<Interface>(component).*event)(touch); });
        }
    }

private:
    std::vector<Ref<SceneComponent>> m_components;
};

/// One touch, from going down to its end.
class Gesture {
public:
    explicit Gesture(Vector2 point) : Gesture(point, Pointer::GraphicAt(point)) {}

    void MoveTo(Vector2 point) {
        if (point == m_touch.position) return;
        m_touch.movement = point - m_touch.position;
        m_touch.position = point;
        if (!m_dragging && !m_dragged.IsEmpty() && Distance(point, m_touch.start) >= Pointer::DRAG_DISTANCE) {
            StartDrag();
        }
        if (m_dragging) m_dragged.Send(&IDragReceiver::OnDragMove, m_touch);
    }

    void End(bool mayTap) {
        m_pressed.Send(&IPressReceiver::OnRelease, m_touch);
        if (m_dragging) return m_dragged.Send(&IDragReceiver::OnDragStop, m_touch);
        if (mayTap && Receivers<ITapReceiver>(Pointer::GraphicAt(m_touch.position)).Owner() == m_tapped.Owner()) {
            m_tapped.Send(&ITapReceiver::OnTap, m_touch);
        }
    }

private:
    Gesture(Vector2 point, const Ref<UiGraphic>& touched)
        : m_touch{point, point, {}}, m_pressed(touched), m_tapped(touched), m_dragged(touched) {
        m_pressed.Send(&IPressReceiver::OnPress, m_touch);
    }

    void StartDrag() {
        m_dragging = true;
        if (m_pressed.Owner() != m_dragged.Owner()) {
            std::exchange(m_pressed, {}).Send(&IPressReceiver::OnRelease, m_touch);
        }
        m_dragged.Send(&IDragReceiver::OnDragStart, m_touch);
    }

    Touch m_touch;
    Receivers<IPressReceiver> m_pressed;
    Receivers<ITapReceiver> m_tapped;
    Receivers<IDragReceiver> m_dragged;
    bool m_dragging = false;
};

enum class Step { Press, Move, Release, Cancel };

struct Report {
    Step step;
    Vector2 point;
};

struct PointerState {
    std::vector<Report> reports;
    std::unique_ptr<Gesture> gesture;
    Vector2 position;
};

constinit PointerState state;

void Deliver(const Report& report) {
    const bool continues = report.step == Step::Move || report.step == Step::Release;
    if (report.step != Step::Cancel) state.position = report.point;
    if (state.gesture && continues) state.gesture->MoveTo(report.point);
    if (state.gesture && report.step != Step::Move) std::exchange(state.gesture, {})->End(continues);
    if (report.step == Step::Press) state.gesture = std::make_unique<Gesture>(report.point);
}

void DeliverReports() {
    for (const Report& report : std::exchange(state.reports, {})) {
        FrameLoop::Guard([&] { Deliver(report); });
    }
}

const FrameHook deliverReports(FramePhase::Input, &DeliverReports);
const ResetHook resetPointer(ResetStage::Scenes, [] { state = {}; });

Ref<UiGraphic> GraphicOn(const SceneObject& object, Vector2 point) {
    for (const auto graphics = object.FindComponents<UiGraphic>();
         const auto& graphic : std::views::reverse(graphics)) {
        if (!graphic->IsRunning() || !graphic->IsTouchable()) continue;
        const UiRect* rect = UiRect::Of(object);
        if (rect && rect->Covers(point) && graphic->TakesTouch(point)) return graphic;
    }
    return nullptr;
}

Ref<UiGraphic> GraphicWithin(const SceneObject& object, Vector2 point) {
    const Ref<UiClip> clip = object.FindComponent<UiClip>();
    if (!clip || !clip->IsRunning() || clip->ScreenBox().Contains(point)) {
        // A copy, since a graphic's filter is game code.
        const std::vector<Ref<Transform>> children = object.GetTransform().Children();
        for (const Ref<Transform>& child : std::views::reverse(children)) {
            if (!child->Owner().IsActive() || child->Owner().FindComponent<UiCanvas>()) continue;
            if (Ref<UiGraphic> graphic = GraphicWithin(child->Owner(), point)) return graphic;
        }
    }
    return GraphicOn(object, point);
}

}  // namespace

void Pointer::Press(Vector2 point) {
    state.reports.push_back({Step::Press, point});
}

void Pointer::Move(Vector2 point) {
    state.reports.push_back({Step::Move, point});
}

void Pointer::Release(Vector2 point) {
    state.reports.push_back({Step::Release, point});
}

void Pointer::Cancel() {
    state.reports.push_back({Step::Cancel, {}});
}

void Pointer::Tap(Vector2 point) {
    Press(point);
    Release(point);
}

bool Pointer::IsDown() {
    return state.gesture != nullptr;
}

Vector2 Pointer::Position() {
    return state.position;
}

Ref<UiGraphic> Pointer::GraphicAt(Vector2 point) {
    const std::vector<Ref<UiCanvas>> canvases = UiCanvas::Running();
    for (const Ref<UiCanvas>& canvas : std::views::reverse(canvases)) {
        if (Ref<UiGraphic> graphic = GraphicWithin(canvas->Owner(), point)) return graphic;
    }
    return nullptr;
}
