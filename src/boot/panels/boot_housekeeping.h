#pragma once

#include "platform/core/object.h"

class Scene;
enum class SceneLoadMode;

/// What a boot panel does beside its work, for as long as it holds this: after each scene load it releases the
/// resources that nobody uses, and when the application quits it closes the HTTP clients and the bundles.
class BootHousekeeping : public Object {
public:
    /// Its handlers go with it.
    BootHousekeeping();

private:
    void OnSceneLoaded(Scene& scene, SceneLoadMode mode);
    void OnAppQuit();
};
