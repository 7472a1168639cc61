#pragma once

#include <string>

#include "platform/assets/content/content_reader.h"

class SceneAsset;
class SceneObject;

// The JSON of templates and scenes; docs/content.md describes it. Both throw for a bad value and leave nothing behind.

Ref<SceneObject> ReadTemplate(const ContentValue& value, const std::string& name, ContentReader& reader);
Ref<SceneAsset> ReadScene(const ContentValue& value, const std::string& name, ContentReader& reader);
