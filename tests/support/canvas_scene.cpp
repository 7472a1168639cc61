/*
 * Pastes `children` unparsed into the JSON of a canvas scene, then packs and loads it; an empty
 * text gives an empty canvas, a trailing comma breaks the JSON.
 */
#include "support/canvas_scene.h"

#include <stdexcept>
#include <string>

#include "platform/assets/stores/scene_loader.h"
#include "support/test_content.h"

void LoadCanvasScene(TestContent& content, std::string_view children) {
    content.Write("builtin/canvas.prax", R"({"children": {"Canvas": {"UiRect": {}, "UiCanvas": {}, "children": {)" +
                                             std::string(children) + "}}}}");
    content.Pack();
    if (!SceneLoader::Load("canvas")) throw std::runtime_error("The canvas scene did not load");
}
