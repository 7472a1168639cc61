#pragma once

#include "platform/assets/asset.h"
#include "platform/assets/content/content_value.h"
#include "platform/assets/media.h"

/// Any file that is no other kind of asset: a table, a module, the bundle index.
class TextFile : public Asset {
public:
    TextFile(std::string name, Bytes content);

    /// Empty once this is unloaded, so copy what must outlast it.
    const Bytes& Content() const { return m_content.Get(); }
    /// The content as UTF-8, without a byte-order mark.
    std::string Text() const;

private:
    void Dismantle() override { m_content.Clear(); }

    AssetPayload<Bytes> m_content;
};

/// JSON of whatever shape its reader expects.
class DataAsset : public Asset {
public:
    DataAsset(std::string name, ContentValue data) : Asset(std::move(name)), m_data(std::move(data)) {}

    const ContentValue& Data() const { return m_data; }

private:
    ContentValue m_data;
};

/// A TrueType or OpenType file. The text backend reads it when it first draws with it.
class Font : public Asset {
public:
    Font(std::string name, Bytes file);

    const Bytes& File() const { return m_file.Get(); }

private:
    void Dismantle() override { m_file.Clear(); }

    AssetPayload<Bytes> m_file;
};

enum class SoundState { Unloaded, Loading, Loaded, Failed };

/// A sound or a piece of music.
class SoundClip : public Asset {
public:
    SoundClip(std::string name, Samples samples);

    const Samples& GetSamples() const { return m_samples.Get(); }
    /// In seconds.
    float Length() const;

    /// A store hands out only clips that are wholly decoded; whoever fills one later sets this meanwhile.
    SoundState State() const { return m_state; }
    void SetState(SoundState state) { m_state = state; }

private:
    void Dismantle() override;

    AssetPayload<Samples> m_samples;
    SoundState m_state = SoundState::Loaded;
};

/// Where two triangles of a mesh meet, or where one ends.
struct MeshEdge {
    std::uint32_t from = 0;  ///< Vertex indices.
    std::uint32_t to = 0;
    std::int32_t left = 0;  ///< Triangle indices; `right` is -1 at a border.
    std::int32_t right = -1;
};

class Mesh;

/// A coarser copy of a mesh, which looks the same as long as a unit of the mesh spans at most `pixelsPerUnit` pixels
/// on the screen.
struct MeshStandIn {
    float pixelsPerUnit = 0;
    Ref<Mesh> mesh;
};

/// A shape to draw.
class Mesh : public Asset {
public:
    Mesh(std::string name, Geometry geometry);

    const Geometry& GetGeometry() const { return m_geometry.Get(); }
    /// The corners of the smallest box about its vertices; the origin for a mesh without any.
    Vector3 Lowest() const { return m_lowest; }
    Vector3 Highest() const { return m_highest; }

    /// Only for a convex mesh, whose outline seen from a direction runs along the edges between the triangles that
    /// face it and those that do not: each edge once, vertices that share a place counting as one.
    const std::vector<MeshEdge>& Edges() const { return m_edges; }
    /// Of each triangle, not of unit length.
    const std::vector<Vector3>& FaceNormals() const { return m_faceNormals; }

    /// Coarsest first.
    void SetStandIns(std::vector<MeshStandIn> standIns) { m_standIns = std::move(standIns); }
    /// The coarsest stand-in that looks the same as the mesh where a unit of it spans `pixelsPerUnit` pixels; null
    /// where only the mesh itself does.
    Ref<Mesh> StandInAt(float pixelsPerUnit) const;

private:
    void Dismantle() override {
        m_geometry.Clear();
        m_standIns.clear();
    }
    void FindEdges();

    AssetPayload<Geometry> m_geometry;
    Vector3 m_lowest;
    Vector3 m_highest;
    std::vector<MeshEdge> m_edges;
    std::vector<Vector3> m_faceNormals;
    std::vector<MeshStandIn> m_standIns;
};
