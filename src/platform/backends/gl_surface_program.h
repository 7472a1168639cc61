#pragma once

#include "platform/backends/gl_objects.h"

struct DrawCall;
struct DrawPass;

namespace gl {

enum Attribute : GLuint { POSITION, NORMAL, UV, COLOR };

/// The one program that draws everything, with or without a texture. Light is worked out per vertex, which is what a
/// software rasteriser can afford. Textures and the result have their colour multiplied by their alpha.
class SurfaceProgram {
public:
    explicit SurfaceProgram(bool textured);

    void BeginPass(const DrawPass& pass) const;
    /// Makes it the program in use.
    void BeginCall(const DrawCall& call) const;

private:
    Program m_program;
    GLint m_toClip, m_lightDirections, m_lightColors, m_fogGradient, m_fogColor;
    GLint m_pose, m_normalPose, m_color, m_switches;
};

}  // namespace gl
