/*
 * Turns a draw list into OpenGL ES calls. `Draw` uploads the loose triangles and the changed glyph
 * rows, clears the colour and submits the passes in order. Each pass clears depth and stencil,
 * then applies a call's state only where it differs from that of the call before. Meshes and
 * textures get their GPU copies when first drawn and keep them until `Sweep` finds the asset gone.
 * Colours are multiplied by their alpha throughout, so the one blend function set in the
 * constructor serves both ordinary and additive drawing.
 */
#include "platform/backends/gl_renderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/numbers.h"
#include "platform/render/viewport.h"

namespace gl {
namespace {

constexpr int BYTES_PER_PIXEL = 4;

// By `StencilTest` and `StencilChange`.
constexpr GLenum STENCIL_TESTS[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                    GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
constexpr GLenum STENCIL_CHANGES[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

template <class T>
void Upload(GLenum target, const std::vector<T>& values, GLenum usage) {
    glBufferData(target, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), usage);
}

// GL records the layout in the bound vertex array, along with the buffer bound to
// `GL_ARRAY_BUFFER`, so both must be bound before.
template <class VertexType>
void Describe(Attribute attribute, int floats, std::size_t offset) {
    glEnableVertexAttribArray(attribute);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): GL takes an offset into the bound buffer as a pointer.
    glVertexAttribPointer(attribute, floats, GL_FLOAT, GL_FALSE, sizeof(VertexType), reinterpret_cast<void*>(offset));
}

void SetUp(const Sampler& sampler, GLint wrapping) {
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrapping);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrapping);
}

void Apply(const ShaderSettings& shader) {
    Switch(GL_BLEND, shader.blending != Blending::Opaque);
    Switch(GL_CULL_FACE, !shader.twoSided);
    // GL writes no depth while the test is off, so a shader that only writes gets a test that lets
    // everything pass.
    Switch(GL_DEPTH_TEST, shader.testsDepth || shader.writesDepth);
    glDepthFunc(shader.testsDepth ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(shader.writesDepth);
    glColorMask(shader.writesColor, shader.writesColor, shader.writesColor, shader.writesColor);
}

void Apply(const StencilState& stencil) {
    Switch(GL_STENCIL_TEST, stencil.test != StencilTest::Off && stencil != StencilState());
    glStencilFunc(STENCIL_TESTS[static_cast<int>(stencil.test)], stencil.reference, stencil.readMask);
    glStencilOp(GL_KEEP, GL_KEEP, STENCIL_CHANGES[static_cast<int>(stencil.change)]);
    // Set even with the test off, since `glClear` heeds this mask either way.
    glStencilMask(stencil.writeMask);
}

void Apply(const DrawState& state) {
    Apply(state.shader);
    Apply(state.stencil);
    Switch(GL_SCISSOR_TEST, state.clip.has_value());
    if (!state.clip) return;
    // The edges are rounded, not the size, so that clips that share an edge meet exactly. From 0.6
    // to 2.4 gives left 1 and width 2 - 1 = 1, although 1.8 alone would round to 2.
    const int left = RoundHalfEven(state.clip->x), bottom = RoundHalfEven(state.clip->y);
    glScissor(left, bottom, RoundHalfEven(state.clip->Max().x) - left, RoundHalfEven(state.clip->Max().y) - bottom);
}

/// GL clears only what the masks and the clip let through.
void Clear(GLbitfield buffers) {
    Apply(DrawState());
    glClear(buffers);
}

Bytes Premultiplied(Bytes rgba) {
    for (std::size_t pixel = 0; pixel < rgba.size(); pixel += BYTES_PER_PIXEL) {
        for (std::size_t channel = pixel; channel < pixel + 3; ++channel) {
            // Adding 127 rounds to the nearest: a channel of 200 at alpha 128 gives (25600 + 127)
            // / 255 = 100. Alpha 255 leaves a channel as it is.
            rgba[channel] = static_cast<std::uint8_t>((rgba[channel] * rgba[pixel + 3] + 127) / 255);
        }
    }
    return rgba;
}

}  // namespace

void Renderer::Triangles::Bind() const {
    // The array comes first, because the binding of the index buffer is stored in whichever array
    // is bound.
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
}

Renderer::MeshCopy::MeshCopy(const Mesh& mesh) : indexCount(mesh.GetGeometry().indices.size()) {
    Bind();
    Upload(GL_ARRAY_BUFFER, mesh.GetGeometry().vertices, GL_STATIC_DRAW);
    Upload(GL_ELEMENT_ARRAY_BUFFER, mesh.GetGeometry().indices, GL_STATIC_DRAW);
    Describe<Vertex>(POSITION, 3, offsetof(Vertex, position));
    Describe<Vertex>(NORMAL, 3, offsetof(Vertex, normal));
    Describe<Vertex>(UV, 2, offsetof(Vertex, uv));
}

Renderer::TextureCopy::TextureCopy(const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, *this);
    // Multiplied before the mipmaps are made, so that the colour of transparent pixels does not
    // bleed into the smaller levels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 Premultiplied(texture.GetPixels().rgba).data());
    glGenerateMipmap(GL_TEXTURE_2D);
}

Renderer::Renderer() {
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    SetUp(m_repeating, GL_REPEAT);
    SetUp(m_clamping, GL_CLAMP_TO_EDGE);

    glBindTexture(GL_TEXTURE_2D, m_glyphs);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, GlyphAtlas::SIDE, GlyphAtlas::SIDE);
    // Reading the texture thus gives the coverage in all four channels, which is white already
    // multiplied by its alpha.
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    }

    // Described once: the array remembers the layout and the buffers' names, so refilling the
    // buffers in each `Draw` does not disturb it.
    m_loose.Bind();
    Describe<LooseVertex>(POSITION, 3, offsetof(LooseVertex, position));
    Describe<LooseVertex>(UV, 2, offsetof(LooseVertex, uv));
    Describe<LooseVertex>(COLOR, 4, offsetof(LooseVertex, color));
    glVertexAttrib4f(COLOR, 1, 1, 1, 1);  // For meshes, which have none.
}

void Renderer::Draw(DrawList& list) {
    UploadLooseTriangles(list);
    UploadGlyphs(list.glyphs);

    glViewport(0, 0, RoundHalfEven(Viewport::Size().x), RoundHalfEven(Viewport::Size().y));
    glClearColor(list.background.r, list.background.g, list.background.b, 1);
    Clear(GL_COLOR_BUFFER_BIT);
    for (const DrawPass& pass : list.passes) {
        Submit(pass);
    }
}

Pixels Renderer::ReadPixels() {
    Pixels pixels{RoundHalfEven(Viewport::Size().x), RoundHalfEven(Viewport::Size().y), {}};
    const std::ptrdiff_t rowBytes = std::ptrdiff_t{pixels.width} * BYTES_PER_PIXEL;
    Bytes bottomUp(static_cast<std::size_t>(rowBytes * pixels.height));
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());

    // GL's first row is the bottom one, so the rows are copied from the last to the first.
    // Four-byte pixels need no padding at GL's default pack alignment of 4, hence the plain step
    // of `rowBytes`.
    for (auto rowEnd = bottomUp.end(); rowEnd != bottomUp.begin(); rowEnd -= rowBytes) {
        pixels.rgba.insert(pixels.rgba.end(), rowEnd - rowBytes, rowEnd);
    }
    // The picture comes out opaque, whatever alpha the drawing has left.
    for (std::size_t alpha = 3; alpha < pixels.rgba.size(); alpha += BYTES_PER_PIXEL) {
        pixels.rgba[alpha] = 255;
    }
    return pixels;
}

void Renderer::Sweep() {
    m_meshes.Sweep();
    m_textures.Sweep();
}

void Renderer::UploadLooseTriangles(const DrawList& list) {
    m_loose.Bind();
    Upload(GL_ARRAY_BUFFER, list.looseVertices, GL_STREAM_DRAW);
    Upload(GL_ELEMENT_ARRAY_BUFFER, list.looseIndices, GL_STREAM_DRAW);
}

void Renderer::UploadGlyphs(GlyphAtlas& glyphs) {
    const auto [begin, end] = glyphs.TakeChangedRows();
    if (begin == end) return;
    glBindTexture(GL_TEXTURE_2D, m_glyphs);
    // Whole rows only: for rows 3 to 5 it sends two, starting at byte 3 * `SIDE`.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, begin, GlyphAtlas::SIDE, end - begin, GL_RED, GL_UNSIGNED_BYTE,
                    glyphs.Coverage().data() + std::ptrdiff_t{begin} * GlyphAtlas::SIDE);
}

void Renderer::Submit(const DrawPass& pass) {
    Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_plain.BeginPass(pass);
    m_textured.BeginPass(pass);
    // Null at first, because `Clear` has just put the default state in place of the last pass's.
    const DrawState* applied = nullptr;
    for (const DrawCall& call : pass.calls) {
        if (!applied || *applied != call.state) Apply(call.state);
        applied = &call.state;
        Submit(call);
    }
}

void Renderer::Submit(const DrawCall& call) {
    const Ref<Texture>& texture = call.state.texture;
    // Loose triangles without a texture are glyphs and read the atlas, so only a mesh without a
    // texture is plain.
    const bool textured = texture || !call.mesh;
    (textured ? m_textured : m_plain).BeginCall(call);
    if (textured) {
        glBindTexture(GL_TEXTURE_2D, texture ? m_textures.Of(texture) : m_glyphs);
        glBindSampler(0, call.mesh ? m_repeating : m_clamping);
    }

    const MeshCopy* mesh = call.mesh ? &m_meshes.Of(call.mesh) : nullptr;
    glBindVertexArray(mesh ? mesh->array : m_loose.array);
    // A mirroring pose turns the winding of each triangle round. The front side has to change with
    // it, or culling would hide the wrong faces.
    glFrontFace(call.pose.Mirrors() ? GL_CCW : GL_CW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh ? mesh->indexCount : call.indexCount), GL_UNSIGNED_INT,
                   // NOLINTNEXTLINE(performance-no-int-to-ptr): an offset into the bound buffer, as GL takes it.
                   reinterpret_cast<void*>(call.firstIndex * sizeof(std::uint32_t)));
}

}  // namespace gl
