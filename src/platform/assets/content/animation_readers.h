#pragma once

#include <string>

#include "platform/assets/content/content_reader.h"

class AnimationClip;
class AnimationController;

// The JSON of clips and controllers; docs/content.md describes it. Both throw for a bad value.

Ref<AnimationClip> ReadClip(const ContentValue& value, const std::string& name, ContentReader& reader);
Ref<AnimationController> ReadController(const ContentValue& value, const std::string& name, ContentReader& reader);
