#include <cstdlib>
#include <filesystem>

#include "platform/assets/stock_assets.h"
#include "platform/backends/window.h"
#include "platform/core/process_state.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/displays.h"
#include "platform/render/scene_camera.h"
#include "platform/render/scene_light.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/files.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "support/figure.h"
#include "support/reference_battle.h"

namespace {

constexpr int UNITS_PER_SIDE = 10;
constexpr int PANEL_COUNT = 8;
/// The first frames drawn make the renderer compile its shaders for each state. Timed, the slowest of them would set
/// the benchmark to one frame a run.
constexpr int WARM_UP_FRAMES = 10;

void AddShape(std::string_view shape, Vector3 position, Vector3 scale) {
    const Ref<SceneObject> object = SceneObject::Create("Shape");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    object->AddComponent<MeshDisplay>()->SetMesh(StockMesh(shape));
}

void AddUnit(Vector3 position) {
    AddShape("cylinder", position + Vector3::UP * 0.2f, {0.7f, 0.4f, 0.7f});
    AddShape("sphere", position + Vector3::UP * 0.6f, Vector3::ONE * 0.6f);
    AddShape("cube", position + Vector3{0, 0.6f, 0.3f}, {0.15f, 0.15f, 0.6f});
    const Ref<SceneObject> label = SceneObject::Create("Label");
    label->GetTransform().SetPosition(position + Vector3::UP * 1.2f);
    label->GetTransform().SetLocalScale(Vector3::ONE * 0.5f);
    label->AddComponent<TextDisplay>()->SetText("12");
}

void AddPanels() {
    const Ref<UiRect> canvas = UiRect::Create("Canvas");
    canvas->Owner().AddComponent<UiCanvas>();
    for (int i = 0; i < PANEL_COUNT; ++i) {
        const Ref<UiRect> panel = UiRect::Create("Panel", canvas.get());
        panel->SetOwnSize({250, 70});
        const int column = i % 2, row = i / 2;
        panel->SetOffset({column * 260 - 130.0f, row * 80 - 440.0f});
        panel->Owner().AddComponent<UiImage>()->SetRadius(16);
        panel->Owner().AddComponent<UiText>()->SetText("建造 Build 1.25K");
    }
}

/// A hundred units of three shapes and a label each, on ground that fills the window, below panels with text.
double CrowdFramesPerSecond() {
    Transform& camera = SceneObject::Create("Camera")->AddComponent<SceneCamera>()->GetTransform();
    camera.SetPosition({0, 16, -9});
    camera.Face(Vector3::ZERO);
    camera.Owner().AddComponent<SceneLight>();
    AddShape("plane", {}, Vector3::ONE * 60);
    for (int i = 0; i < UNITS_PER_SIDE * UNITS_PER_SIDE; ++i) {
        const int column = i % UNITS_PER_SIDE, row = i / UNITS_PER_SIDE;
        AddUnit({column - 4.5f, 0, row - 4.5f});
    }
    AddPanels();

    Ref<Window> window = Window::Open({.offscreen = true, .waitsForDisplay = false});
    const double nanoseconds = NanosecondsPerIteration([](benchmark::State& state) {
        for (auto _ : state) {
            FrameLoop::RunFrame(1.0f / 60);
        }
    });
    window.reset();
    ResetProcessState();
    return 1e9 / nanoseconds;
}

/// The reference battle with the sample's art, in the game scene's view: every frame plays the battle and draws it.
double BattleFramesPerSecond() {
    ReferenceBattle battle(BattleLook::SampleArt);
    battle.Crowd(ReferenceBattle::MONSTERS);
    // Only now, since nothing drawn before would be measured.
    const Ref<Window> window = Window::Open({.offscreen = true, .waitsForDisplay = false});
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
        battle.Frame();
    }
    const double framesPerSecond = 1e9 / battle.FrameTime();
    if (const char* folder = std::getenv("ORVIX_SCREENSHOTS")) {
        ReplaceFile(std::filesystem::path(folder) / "render.fps.png", EncodePng(window->Capture()));
    }
    return framesPerSecond;
}

const Figure crowd("render.crowd", "fps", &CrowdFramesPerSecond);
const Figure battle("render.fps", "fps", &BattleFramesPerSecond);

}  // namespace
