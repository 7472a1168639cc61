/*
 * Decodes pictures, sounds and glTF models from memory and checks the results, then feeds the same
 * decoders damaged, cut or oversized input, which must end in a runtime_error. A small triangle
 * model is built in code so that single values of it can be spoiled. A helper compares the winding
 * of triangles with their normals and serves both the decoded model and the built-in primitives.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "platform/assets/media.h"
#include "platform/assets/primitives.h"
#include "platform/core/crypto.h"
#include "platform/storage/files.h"
#include "platform/text/strings.h"
#include "support/paths.h"
#include "support/test_content.h"

namespace {

using testing::ElementsAre;

/// Half a second at 8000 samples a second and half the full volume.
std::string ToneOgg() {
    // The tone is stored as a file, so the tests need the source folder when they run.
    return ReadTextFile(SourcePath("tests/platform/assets/tone.ogg"));
}

/// One triangle that faces +z.
std::string TriangleGltf() {
    const struct {
        float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        float normals[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
        // The accessor counts three indices, so the 7 is normally not read. It is there for the
        // fault that moves the offset from 72 to 74: the read then ends exactly at byte 80 but
        // yields 1, 2, 7, and there is no vertex 7. The fourth value also fills the struct to 80
        // bytes without padding.
        std::uint16_t indices[4] = {0, 1, 2, 7};
    } buffer;
    return ReplaceAll(R"({"asset": {"version": "2.0"},
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1}, "indices": 2}]}],
        "accessors": [{"bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 0, "byteOffset": 72, "componentType": 5123, "count": 3, "type": "SCALAR"}],
        "bufferViews": [{"buffer": 0, "byteLength": 80}],
        "buffers": [{"byteLength": 80, "uri": "data:application/octet-stream;base64,DATA"}]})",
                      "DATA", ToBase64({reinterpret_cast<const std::uint8_t*>(&buffer), sizeof buffer}));
}

void ExpectFrontsAlongNormals(const Geometry& geometry) {
    ASSERT_FALSE(geometry.indices.empty());
    for (std::size_t i = 0; i < geometry.indices.size(); i += 3) {
        const auto corner = [&](int n) { return geometry.vertices.at(geometry.indices.at(i + n)); };
        // The order of the corners decides which side is the front, and the cross product of two
        // edges points out of it.
        const Vector3 front = Cross(corner(1).position - corner(0).position, corner(2).position - corner(0).position);
        ASSERT_GT(front.Length(), 1e-6f) << "triangle " << i / 3 << " has no area";
        // 0.9 allows about 25 degrees between the flat triangle and the normal at its corner,
        // which curved shapes need.
        ASSERT_GT(Dot(front.Normalized(), corner(0).normal), 0.9f) << "triangle " << i / 3;
    }
}

TEST(Media, PicturesAndSoundsDecode) {
    const Pixels pixels = DecodePng(AsBytes(TestPng()));
    ASSERT_EQ(std::tuple(pixels.width, pixels.height, pixels.rgba.size()), std::tuple(8, 4, 8u * 4 * 4));
    EXPECT_THAT(ByteView(pixels.rgba).first(4), ElementsAre(255, 0, 0, 255));
    EXPECT_THAT(ByteView(pixels.rgba).last(4), ElementsAre(0, 0, 255, 128));

    const Samples wav = DecodeWav(AsBytes(TestWav(4)));
    EXPECT_EQ(std::tuple(wav.channels, wav.rate), std::tuple(1, 8000));
    EXPECT_THAT(wav.values, ElementsAre(0, 1, 2, 3));

    const Samples ogg = DecodeOgg(AsBytes(ToneOgg()));
    ASSERT_EQ(std::tuple(ogg.channels, ogg.rate, ogg.values.size()), std::tuple(1, 8000, 4000u));
    // Half of the 16-bit full volume, 32768, is 16384; Vorbis is lossy, hence the wide tolerance.
    EXPECT_NEAR(std::ranges::max(ogg.values), 16384, 3000);
}

TEST(Media, GltfIsMirroredWithoutTurningInsideOut) {
    const Geometry geometry = DecodeGltf(AsBytes(TriangleGltf()));
    ASSERT_EQ(geometry.vertices.size(), 3u);
    // The vertex at x = 1 arrives at x = -1. Mirroring one axis reverses the winding, so the
    // corners must be reordered as well, or the front would turn against the normal.
    EXPECT_EQ(geometry.vertices[1].position, Vector3::LEFT);
    ExpectFrontsAlongNormals(geometry);
}

TEST(Media, GltfCannotReachOutsideItsOwnBuffer) {
    const TempFolder folder;
    // The file exists and has the 80 bytes the buffer asks for, so only the rule against reading
    // other files can refuse it.
    const std::string outside = folder.Write("outside.bin", std::string(80, '\0'));
    // Each pair swaps a good piece of the JSON for a bad one. The offset 18446744073709551615 is
    // the largest 64-bit number, so adding a size to it would wrap round to a small one that seems
    // to fit. Accessor 9 and buffer 1 do not exist.
    const std::pair<std::string, std::string> faults[] = {
        {R"("count": 3)", R"("count": 4000000000)"},
        {R"("byteOffset": 36)", R"("byteOffset": 18446744073709551615)"},
        {R"("byteOffset": 72)", R"("byteOffset": 74)"},
        {R"("NORMAL": 1)", R"("NORMAL": 9)"},
        {R"("buffer": 0)", R"("buffer": 1)"},
        {R"("uri": "data)", fmt::format(R"("uri": "{}", "name": "data)", outside)},
    };
    for (const auto& [good, bad] : faults) {
        // The good text must match the model's JSON to the letter: without a match nothing is
        // replaced, and the intact model would not throw.
        EXPECT_THROW(DecodeGltf(AsBytes(ReplaceAll(TriangleGltf(), good, bad))), std::runtime_error) << bad;
    }
}

TEST(Media, CutOffAndOversizedFilesAreRefused) {
    const auto expectRefusedWhenCut = [](auto decode, const std::string& file) {
        // Takes about 30 cuts from an empty file up to three quarters of its length.
        for (std::size_t size = 0; size < file.size() * 3 / 4; size += 1 + file.size() / 40) {
            EXPECT_THROW(decode(ToBytes(file.substr(0, size))), std::runtime_error) << size << " of " << file.size();
        }
    };
    expectRefusedWhenCut(&DecodePng, TestPng());
    expectRefusedWhenCut(&DecodeWav, TestWav(20));
    expectRefusedWhenCut(&DecodeOgg, ToneOgg());
    expectRefusedWhenCut(&DecodeGltf, TriangleGltf());
    // For Ogg even one missing byte at the end has to be noticed.
    EXPECT_THROW(DecodeOgg(AsBytes(ToneOgg()).first(ToneOgg().size() - 1)), std::runtime_error);

    // In a PNG the width follows the 8-byte signature and the length and type of the first chunk,
    // with its highest byte first. Setting its second byte to 0x0f makes a width of 8 into 983048.
    constexpr std::size_t PNG_WIDTH = 16;
    EXPECT_THAT([] { DecodePng(AsBytes(TestPng().replace(PNG_WIDTH + 1, 1, "\x0f"))); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("longer than")));
}

TEST(Media, PrimitivesFaceOutwardsAndFillTheUnitCube) {
    for (const char* name : {"cube", "sphere", "cylinder", "cone", "plane", "quad", "disc", "ring"}) {
        SCOPED_TRACE(name);
        const Geometry geometry = MakePrimitive(name).value();
        ExpectFrontsAlongNormals(geometry);
        float reach = 0;
        for (const auto& [position, normal, uv] : geometry.vertices) {
            reach = std::max({reach, std::abs(position.x), std::abs(position.y), std::abs(position.z)});
            // Seen from the centre no face may look inwards; flat shapes through the centre give
            // 0, and the small margin is for rounding.
            ASSERT_GE(Dot(position, normal), -1e-6f);
        }
        EXPECT_FLOAT_EQ(reach, 0.5f);
    }
}

}  // namespace
