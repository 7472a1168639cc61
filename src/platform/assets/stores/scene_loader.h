#pragma once

#include <string_view>

#include "platform/assets/stores/asset_request.h"
#include "platform/scene/scenes.h"

/// Loads a scene in the background and opens it at the start of a frame. A bad file ends it with no scene opened.
class SceneRequest : public AssetRequest {
public:
    /// Where the progress stands while a scene that is ready may not open.
    static constexpr float READY_PROGRESS = 0.9f;

    SceneRequest(Ref<AssetFile> file, SceneLoadMode mode);

    /// True unless set. While it is false the request waits, and is not done.
    bool OpensWhenReady() const { return m_opensWhenReady; }
    void SetOpensWhenReady(bool opens) { m_opensWhenReady = opens; }

private:
    bool Advance() override;

    SceneLoadMode m_mode;
    bool m_opensWhenReady = true;
};

/// Loads scenes by name, from the open bundles and else from the built-in store. `Scenes::Unload` ends one. A scene
/// that is missing or bad gives an error line and leaves the loaded ones as they are.
class SceneLoader {
public:
    /// At once. False when it failed.
    static bool Load(std::string_view name, SceneLoadMode mode = SceneLoadMode::Replace);
    /// Null when there is no such scene.
    static Ref<SceneRequest> LoadInBackground(std::string_view name, SceneLoadMode mode = SceneLoadMode::Replace);
};
