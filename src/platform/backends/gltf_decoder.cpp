/*
 * Reads the first mesh of a glTF text into one `Geometry`. `DecodeGltf` parses the file and
 * appends its triangle primitives one after another, passing over other modes. For each, `Append`
 * fetches attributes and indices through their accessors, which are checked against the buffers
 * before memory is read, and mirrors x to change the handedness. A check that fails ends in
 * `Fail`, whose exception leaves no partial result.
 */
#include <cstring>
#include <numeric>
#include <stdexcept>

#include <tiny_gltf.h>

#include "platform/assets/media.h"

namespace {

using Model = tinygltf::Model;

[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error("bad glTF file: " + reason);
}

template <class T>
const T& ItemAt(const std::vector<T>& items, int index) {
    // The parser leaves a reference at -1 when the file omits it, so a missing one fails here too.
    if (index < 0 || index >= std::ssize(items)) Fail("it refers to something that it does not hold");
    return items[index];
}

/// Other files are never read, and pictures are passed over.
Model Parse(ByteView file) {
    tinygltf::TinyGLTF parser;
    // Without file callbacks a buffer has to be embedded in the text itself.
    parser.SetFsCallbacks({});
    parser.SetImageLoader([](auto...) { return true; }, nullptr);

    Model model;
    std::string error, warning;
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the size goes with it.
    if (!parser.LoadASCIIFromString(&model, &error, &warning, AsText(file).data(), file.size(), "")) {
        Fail(error.substr(0, error.find('\n')));
    }
    return model;
}

/// An accessor's elements, which must be `Element`s and lie inside their buffer.
template <class Element>
std::vector<Element> ReadElements(const Model& model, const tinygltf::Accessor& accessor) {
    const tinygltf::BufferView& view = ItemAt(model.bufferViews, accessor.bufferView);
    ByteView bytes = ItemAt(model.buffers, view.buffer).data;
    // Taken off one at a time, each against what is left, so that two huge offsets cannot overflow
    // in a sum.
    for (const std::size_t offset : {view.byteOffset, accessor.byteOffset}) {
        if (offset > bytes.size()) Fail("an accessor starts outside its buffer");
        bytes = bytes.subspan(offset);
    }

    // A stride of 0 means that the elements are packed tightly.
    const std::size_t stride = std::max(view.byteStride, sizeof(Element));
    // The last element needs no padding after it: with 60 bytes, elements of 12 and a stride of
    // 16, (60 - 12) / 16 + 1 = 4 fit, the last from 48 to 60. With fewer bytes than one element
    // the subtraction would wrap, hence the 0.
    const std::size_t room = bytes.size() < sizeof(Element) ? 0 : (bytes.size() - sizeof(Element)) / stride + 1;
    if (accessor.count > room) Fail("an accessor ends outside its buffer");

    // Only allocated after the check, so a false count cannot ask for more memory than the file
    // justifies.
    std::vector<Element> elements(accessor.count);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // The bytes need not be aligned for `Element`, so they are copied and not cast.
        std::memcpy(&elements[i], bytes.data() + i * stride, sizeof(Element));
    }
    return elements;
}

/// Empty when the primitive has no such attribute.
template <class Vector>
std::vector<Vector> ReadAttribute(const Model& model, const tinygltf::Primitive& primitive, const std::string& name) {
    const auto attribute = primitive.attributes.find(name);
    if (attribute == primitive.attributes.end()) return {};
    const tinygltf::Accessor& accessor = ItemAt(model.accessors, attribute->second);
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(accessor.type) != sizeof(Vector) / sizeof(float)) {
        Fail(name + " is not of floats");
    }
    return ReadElements<Vector>(model, accessor);
}

std::vector<std::uint32_t> ReadIndices(const Model& model, const tinygltf::Primitive& primitive,
                                       std::size_t vertexCount) {
    // Without indices the vertices form triangles in their own order: 0, 1, 2, then 3, 4, 5.
    if (primitive.indices < 0) {
        std::vector<std::uint32_t> indices(vertexCount);
        std::iota(indices.begin(), indices.end(), 0);
        return indices;
    }
    const tinygltf::Accessor& accessor = ItemAt(model.accessors, primitive.indices);
    const auto widen = [](const auto& narrow) { return std::vector<std::uint32_t>(narrow.begin(), narrow.end()); };
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return widen(ReadElements<std::uint8_t>(model, accessor));
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return widen(ReadElements<std::uint16_t>(model, accessor));
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return ReadElements<std::uint32_t>(model, accessor);
        default: Fail("its indices are not unsigned integers");
    }
}

Vector3 Mirrored(Vector3 vector) {
    return {-vector.x, vector.y, vector.z};
}

void Append(Geometry& geometry, const Model& model, const tinygltf::Primitive& primitive) {
    const auto positions = ReadAttribute<Vector3>(model, primitive, "POSITION");
    const auto normals = ReadAttribute<Vector3>(model, primitive, "NORMAL");
    const auto uvs = ReadAttribute<Vector2>(model, primitive, "TEXCOORD_0");
    const auto indices = ReadIndices(model, primitive, positions.size());
    if (normals.size() != positions.size()) Fail("it needs a normal for each vertex");

    // Indices count from 0 in each primitive. After 24 vertices of earlier ones, corner 2 becomes
    // 26.
    const std::size_t first = geometry.vertices.size();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        geometry.vertices.push_back(
            {Mirrored(positions[i]), Mirrored(normals[i]), i < uvs.size() ? uvs[i] : Vector2{}});
    }
    // Leftover indices that make no whole triangle are dropped: 7 give two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Mirroring turns the winding round, and swapping the last two corners turns it back.
        for (const std::uint32_t corner : {indices[i], indices[i + 2], indices[i + 1]}) {
            if (corner >= positions.size()) Fail("a triangle has a corner that is no vertex");
            geometry.indices.push_back(first + corner);
        }
    }
}

}  // namespace

Geometry DecodeGltf(ByteView file) {
    const Model model = Parse(file);
    Geometry geometry;
    for (const tinygltf::Primitive& primitive : ItemAt(model.meshes, 0).primitives) {
        if (primitive.mode == TINYGLTF_MODE_TRIANGLES) Append(geometry, model, primitive);
        // Checked after each primitive, so that many primitives over the same data are stopped
        // early.
        if (geometry.SizeInBytes() > MAX_ASSET_BYTES) Fail("it is too large");
    }
    return geometry;
}
