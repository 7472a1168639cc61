/*
 * Holds the shaders and hands them their uniforms. The constructor compiles the shared sources,
 * with or without `TEXTURED`, and looks up each uniform's place once. `BeginPass` then sets what
 * the calls of a pass share, and `BeginCall` what differs between them. GL keeps uniforms per
 * program, so each instance needs its own `BeginPass` before its calls.
 */
#include "platform/backends/gl_surface_program.h"

#include <array>

#include "platform/drawing/draw_list.h"

namespace gl {
namespace {

// A normal times `lightDirections` gives its dot product with each of the four columns, and
// `lightColors` sums the colours by those weights. One white light gives 0.45 + 0.55 = 1 on a
// vertex that faces it and 0.45 on one turned away. The lower bound of 1e-30 keeps a zero normal
// from a division by zero.
constexpr const char* VERTEX_SHADER = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
layout(location = 3) in vec4 color;

uniform mat4 toClip, pose;
uniform mat3 normalPose;
uniform mat4x3 lightDirections, lightColors;
uniform vec4 tint, fogGradient;
uniform vec2 switches;  // Whether it is lit, and whether it is additive.

out vec4 shade;
out vec2 texel;
out float fog;

const float AMBIENT = 0.45;

void main() {
    vec4 point = pose * position;
    gl_Position = toClip * point;
    texel = uv;
    fog = dot(fogGradient, point);

    vec3 facing = normalPose * normal;
    facing *= inversesqrt(max(dot(facing, facing), 1e-30));
    vec3 light = AMBIENT + (1.0 - AMBIENT) * (lightColors * max(facing * lightDirections, 0.0));
    vec4 own = color * tint;
    // What is additive has no alpha, so it hides nothing.
    shade = vec4(own.rgb * mix(vec3(1.0), light, switches.x), 1.0 - switches.y) * clamp(own.a, 0.0, 1.0);
}
)";

// The fog's colour is multiplied by the pixel's alpha, as the pixel's own is. Additive pixels,
// with alpha 0, therefore fade to black and add less.
constexpr const char* FRAGMENT_SHADER = R"(
precision highp float;

uniform sampler2D picture;
uniform vec4 fogColor;

in vec4 shade;
in vec2 texel;
in float fog;
out vec4 pixel;

void main() {
    pixel = shade;
#ifdef TEXTURED
    pixel *= texture(picture, texel);
#endif
    pixel.rgb = mix(pixel.rgb, fogColor.rgb * pixel.a, clamp(fog, 0.0, 1.0) * fogColor.a);
}
)";

std::string Source(const char* body, bool textured) {
    // GLSL ES wants `#version` on the very first line, so it cannot stand in the shared text.
    return std::string("#version 300 es\n") + (textured ? "#define TEXTURED\n" : "") + body;
}

/// Takes normals along with a pose, but for their length. Unlike an inverse, it exists for a flattened pose too.
std::array<Vector3, 3> NormalPose(const Matrix4& pose) {
    const Vector3 x = pose.columns[0].XYZ(), y = pose.columns[1].XYZ(), z = pose.columns[2].XYZ();
    const float sign = pose.Mirrors() ? -1 : 1;
    // Scaling x by 2 gives the columns (1, 0, 0), (0, 2, 0) and (0, 0, 2), so normals lean away
    // from the stretched axis as they should. A mirroring pose would turn the cross products
    // inwards, which the sign undoes.
    return {Cross(y, z) * sign, Cross(z, x) * sign, Cross(x, y) * sign};
}

}  // namespace

SurfaceProgram::SurfaceProgram(bool textured)
    : m_program(Source(VERTEX_SHADER, textured), Source(FRAGMENT_SHADER, textured)),
      m_toClip(m_program.Uniform("toClip")),
      m_lightDirections(m_program.Uniform("lightDirections")),
      m_lightColors(m_program.Uniform("lightColors")),
      m_fogGradient(m_program.Uniform("fogGradient")),
      m_fogColor(m_program.Uniform("fogColor")),
      m_pose(m_program.Uniform("pose")),
      m_normalPose(m_program.Uniform("normalPose")),
      m_color(m_program.Uniform("tint")),
      m_switches(m_program.Uniform("switches")) {}

void SurfaceProgram::BeginPass(const DrawPass& pass) const {
    std::array<Vector3, DrawPass::MAX_LIGHTS> directions, colors;
    for (std::size_t i = 0; i < pass.lights.size(); ++i) {
        const auto& [direction, color] = pass.lights[i];
        // `at` throws when a pass has more than `MAX_LIGHTS`.
        directions.at(i) = direction;
        colors.at(i) = {color.r, color.g, color.b};
    }

    m_program.Use();
    glUniformMatrix4fv(m_toClip, 1, GL_FALSE, &pass.toClip.columns[0].x);
    // A `mat4x3` is four columns of three floats, so each light's vector fills one column.
    glUniformMatrix4x3fv(m_lightDirections, 1, GL_FALSE, &directions[0].x);
    glUniformMatrix4x3fv(m_lightColors, 1, GL_FALSE, &colors[0].x);
    glUniform4fv(m_fogGradient, 1, &pass.fog.gradient.x);
    glUniform4fv(m_fogColor, 1, &pass.fog.color.r);
}

void SurfaceProgram::BeginCall(const DrawCall& call) const {
    const ShaderSettings& shader = call.state.shader;
    m_program.Use();
    glUniformMatrix4fv(m_pose, 1, GL_FALSE, &call.pose.columns[0].x);
    glUniformMatrix3fv(m_normalPose, 1, GL_FALSE, &NormalPose(call.pose)[0].x);
    glUniform4fv(m_color, 1, &call.color.r);
    glUniform2f(m_switches, shader.lit, shader.blending == Blending::Additive);
}

}  // namespace gl
