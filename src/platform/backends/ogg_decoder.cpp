/*
 * Decodes a complete OGG Vorbis file from memory into 16-bit samples. The library pulls its input
 * through `TakeBytes`, which shortens the `file` view, so that view is also the read position and
 * must outlive the stream. Failures leave as exceptions, and an opened stream is cleared on the
 * way out.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/assets/media.h"
#include "platform/core/scope_exit.h"

namespace {

[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error("bad OGG file: " + reason);
}

std::size_t TakeBytes(void* destination, std::size_t size, std::size_t count, void* source) {
    ByteView& rest = *static_cast<ByteView*>(source);
    // Hands out whole items only: with 10 bytes left and items of 4, at most 2 are copied. Zero
    // tells the library that the input has ended.
    count = std::min(count, rest.size() / size);
    std::copy_n(rest.begin(), count * size, static_cast<std::uint8_t*>(destination));
    rest = rest.subspan(count * size);
    return count;
}

}  // namespace

Samples DecodeOgg(ByteView file) {
    OggVorbis_File stream;
    if (ov_open_callbacks(&file, &stream, nullptr, 0, {&TakeBytes, nullptr, nullptr, nullptr}) != 0) {
        Fail("it has no Vorbis header");
    }
    const ScopeExit close([&] { ov_clear(&stream); });

    const vorbis_info& format = *ov_info(&stream, -1);
    if (format.channels > 2 || format.rate > std::numeric_limits<int>::max()) Fail("it is not mono or stereo");
    Samples samples{format.channels, static_cast<int>(format.rate), {}};

    std::array<std::int16_t, 4096> piece;
    while (const long size = ov_read(&stream, reinterpret_cast<char*>(piece.data()), sizeof piece,
                                     std::endian::native == std::endian::big, sizeof piece[0], true, nullptr)) {
        if (size < 0) Fail("it is corrupt");
        // `ov_read` counts bytes over both channels, so 4096 bytes are 2048 values.
        samples.values.insert(samples.values.end(), piece.begin(), piece.begin() + size / sizeof piece[0]);
        if (samples.values.size() * sizeof piece[0] > MAX_ASSET_BYTES) Fail("it is too long");
    }
    // Input that just stops also makes `ov_read` return 0; only the end mark of the last page
    // tells the two apart.
    if (!stream.os.e_o_s) Fail("it is cut off");
    return samples;
}
