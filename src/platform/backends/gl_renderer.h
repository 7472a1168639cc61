#pragma once

#include "platform/backends/gl_surface_program.h"
#include "platform/drawing/draw_list.h"

namespace gl {

/// Draws draw lists with OpenGL ES 3. Its context must be current for as long as it exists.
class Renderer {
public:
    Renderer();

    /// Into the current framebuffer, which has the viewport's size.
    void Draw(DrawList& list);
    /// What was drawn last, until it is presented.
    static Pixels ReadPixels();

    /// Frees the copies of the meshes and textures that have gone.
    void Sweep();
    std::size_t CopiedAssetCount() const { return m_meshes.Count() + m_textures.Count(); }

private:
    struct Triangles {
        /// Leaves the array and both buffers bound.
        void Bind() const;

        VertexArray array;
        Buffer vertices;
        Buffer indices;
    };

    struct MeshCopy : Triangles {
        explicit MeshCopy(const Mesh& mesh);

        std::size_t indexCount;
    };

    struct TextureCopy : TextureObject {
        explicit TextureCopy(const Texture& texture);
    };

    void UploadLooseTriangles(const DrawList& list);
    void UploadGlyphs(GlyphAtlas& glyphs);
    void Submit(const DrawPass& pass);
    void Submit(const DrawCall& call);

    SurfaceProgram m_plain{false};
    SurfaceProgram m_textured{true};
    Sampler m_repeating;
    Sampler m_clamping;
    TextureObject m_glyphs;
    Triangles m_loose;
    AssetCopies<MeshCopy> m_meshes;
    AssetCopies<TextureCopy> m_textures;
};

}  // namespace gl
