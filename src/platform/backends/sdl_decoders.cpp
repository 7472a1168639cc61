/*
 * Turns PNG and WAV files held in memory into plain pixels and samples, and pixels back into a PNG
 * file. Each decoder first walks the raw bytes itself, because the sizes written in them steer
 * what SDL allocates, and only then hands them to the library. Calls into SDL_image share one
 * lock, and failures end as exceptions that carry the library's reason.
 */
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "platform/assets/media.h"

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Keeps a decoded picture to 4096 * 4096 * 4 bytes, which is 64 MiB.
constexpr std::uint32_t MAX_PICTURE_SIDE = 4096;
constexpr int MAX_SAMPLE_RATE = 192000;

/// The library sets itself up at every use, without a lock.
std::mutex imageLibraryMutex;

/// SDL keeps an error text for each thread, and frees it by itself only for threads that it started.
void FreeSdlStateAtThreadEnd() {
    // Built at a thread's first call and destroyed when that thread ends; later calls on the
    // thread do nothing.
    thread_local const struct Cleanup {
        ~Cleanup() { SDL_TLSCleanup(); }
    } cleanup;
}

// The stream reads the caller's bytes in place, so they must stay until the loader has closed it.
SDL_RWops* StreamOver(ByteView file) {
    FreeSdlStateAtThreadEnd();
    return SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
}

[[noreturn]] void Fail(std::string_view format, std::string_view reason) {
    throw std::runtime_error(fmt::format("bad {} file: {}", format, reason));
}

// Copied bytewise because the offset may be unaligned. The word keeps the file's byte order, which
// callers swap, and they must have checked that four bytes are there.
std::uint32_t WordAt(ByteView file, std::size_t offset) {
    std::uint32_t word;
    std::memcpy(&word, file.data() + offset, sizeof word);
    return word;
}

/// The library allocates whatever the header asks for.
void CheckPngSize(ByteView file) {
    constexpr std::size_t HEADER_NAME = 12, WIDTH = 16, HEIGHT = 20, END = 24;
    // The length is tested first, since WordAt below reads up to END without looking.
    if (file.size() < END || AsText(file).substr(HEADER_NAME, 4) != "IHDR") Fail("PNG", "it has no header");
    if (SDL_SwapBE32(WordAt(file, WIDTH)) > MAX_PICTURE_SIDE || SDL_SwapBE32(WordAt(file, HEIGHT)) > MAX_PICTURE_SIDE) {
        Fail("PNG", fmt::format("a side is longer than {} pixels", MAX_PICTURE_SIDE));
    }
}

/// The library allocates whatever a chunk's length asks for, and plays a cut-off file without a word.
void CheckWavChunks(ByteView file) {
    constexpr std::size_t FIRST_CHUNK = 12, CHUNK_HEADER = 8;
    if (!AsText(file).starts_with("RIFF")) Fail("WAV", "it has no header");
    for (std::size_t offset = FIRST_CHUNK; offset + CHUNK_HEADER <= file.size();) {
        const std::size_t length = SDL_SwapLE32(WordAt(file, offset + 4));
        offset += CHUNK_HEADER;
        // The loop's condition keeps the offset within the file here, so the subtraction cannot
        // wrap around.
        if (length > file.size() - offset) Fail("WAV", "it is cut off");
        // Chunks are padded to an even length: one of 5 bytes at offset 12 has its data at 20, and
        // the next chunk starts at 26.
        offset += length + length % 2;
    }
}

}  // namespace

Pixels DecodePng(ByteView file) {
    CheckPngSize(file);
    const std::lock_guard lock(imageLibraryMutex);

    const Surface loaded(IMG_LoadTyped_RW(StreamOver(file), SDL_TRUE, "PNG"), &SDL_FreeSurface);
    if (!loaded) Fail("PNG", SDL_GetError());
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface);
    if (!rgba) Fail("PNG", SDL_GetError());

    const auto* begin = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied with their whole pitch; pixels of four bytes leave no padding at a row's
    // end.
    return {rgba->w, rgba->h, Bytes(begin, begin + std::ptrdiff_t{rgba->pitch} * rgba->h)};
}

Bytes EncodePng(const Pixels& pixels) {
    constexpr std::size_t HEADER_ROOM = 1024;
    const std::lock_guard lock(imageLibraryMutex);

    const Surface source(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height,
                                           32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    // The memory stream cannot grow, so its room is set beforehand: 10 by 10 pixels are 400 bytes
    // and get 1824.
    Bytes file(2 * pixels.rgba.size() + HEADER_ROOM);
    const std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> stream(
        SDL_RWFromMem(file.data(), static_cast<int>(file.size())), &SDL_RWclose);
    // SDL_FALSE leaves the stream open, because its position afterwards tells the file's length.
    if (!source || !stream || IMG_SavePNG_RW(source.get(), stream.get(), SDL_FALSE) != 0) {
        throw std::runtime_error(fmt::format("cannot make a PNG file: {}", SDL_GetError()));
    }
    file.resize(static_cast<std::size_t>(SDL_RWtell(stream.get())));
    return file;
}

Samples DecodeWav(ByteView file) {
    CheckWavChunks(file);
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 size = 0;
    if (!SDL_LoadWAV_RW(StreamOver(file), SDL_TRUE, &format, &data, &size)) Fail("WAV", SDL_GetError());
    // Takes the samples over before the checks below, which may throw.
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owner(data, &SDL_FreeWAV);

    if (format.format != AUDIO_S16SYS || format.channels > 2) Fail("WAV", "it is not 16-bit mono or stereo");
    if (format.freq <= 0 || format.freq > MAX_SAMPLE_RATE) Fail("WAV", "its sample rate is out of range");
    const auto* begin = reinterpret_cast<const std::int16_t*>(data);
    // The size is in bytes: 8 bytes make 4 values, or 2 stereo frames.
    return {format.channels, format.freq, {begin, begin + size / sizeof *begin}};
}
