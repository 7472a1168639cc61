#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/math/vector.h"

/// A picture: rows from the top, four bytes a pixel (red, green, blue, straight alpha).
struct Pixels {
    int width = 0;
    int height = 0;
    Bytes rgba;
};

/// A sound: 16-bit samples, the channels interleaved.
struct Samples {
    int channels = 1;  ///< 1 or 2.
    int rate = 44100;  ///< Samples a second in each channel.
    std::vector<std::int16_t> values;
};

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;  ///< (0, 0) is the top left of the texture.
};

/// Triangles, whose front is the side from which their corners run clockwise.
struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  ///< Three a triangle, each below the number of vertices.
    /// Whether the triangles bound a convex solid, so that its outline from any side is the convex hull of its corners.
    bool convex = false;

    std::size_t SizeInBytes() const { return vertices.size() * sizeof(Vertex) + indices.size() * sizeof(indices[0]); }
};

/// No file of the content is larger, nor is what it decodes to.
inline constexpr std::size_t MAX_ASSET_BYTES = std::size_t{128} * 1024 * 1024;

// The decoders run on any thread, and throw `std::runtime_error` for a bad file.

Pixels DecodePng(ByteView file);
Samples DecodeWav(ByteView file);
Samples DecodeOgg(ByteView file);

/// All triangles of the first mesh of a glTF file whose buffers are embedded, mirrored into our left-handed space.
Geometry DecodeGltf(ByteView file);

/// The picture as a file.
Bytes EncodePng(const Pixels& pixels);
