#pragma once

#include "platform/assets/asset.h"
#include "platform/core/signal.h"

enum class Blending { Opaque, Alpha, Additive };

/// Lower queues are drawn first.
inline constexpr int OPAQUE_QUEUE = 2000;
inline constexpr int TRANSPARENT_QUEUE = 3000;

struct ShaderSettings {
    bool lit = true;
    Blending blending = Blending::Opaque;
    bool twoSided = false;
    bool testsDepth = true;
    bool writesDepth = true;
    bool writesColor = true;  ///< False for one that only marks the stencil.
    int queue = OPAQUE_QUEUE;

    bool operator==(const ShaderSettings& other) const = default;
};

/// A way of drawing. Content holds no GPU code: a shader is a set of switches for the renderer's own programs.
class Shader : public Asset {
public:
    Shader(std::string name, ShaderSettings settings) : Asset(std::move(name)), m_settings(settings) {}

    const ShaderSettings& Settings() const { return m_settings; }

    /// Has the renderer, if there is one, prepare its programs now and not in the frame that first needs them.
    static void PrepareAll() { Preparing().Raise(); }
    static Signal<>& Preparing();

private:
    ShaderSettings m_settings;
};
