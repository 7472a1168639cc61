/*
 * Builds content folders and small media files for tests. The constructor points the packer's
 * options at three temporary folders, and the media functions return whole files as byte strings
 * ready to be written there.
 */
#include "support/test_content.h"

#include "platform/assets/stores/background_operation.h"
#include "platform/core/crypto.h"
#include "platform/storage/zip_archive.h"

namespace {

// Lowest byte first, cut to `width` bytes: 8000 is 0x1F40, so four bytes give 40 1F 00 00.
std::string LittleEndian(unsigned value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) {
        bytes += static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

// The length counts the content only, not the eight bytes of header. No padding is added; the WAV
// parts below are of even length, so RIFF needs none.
std::string Chunk(const std::string& name, const std::string& content) {
    return name + LittleEndian(content.size(), 4) + content;
}

}  // namespace

TestContent::TestContent() {
    options.content = source.Path();
    options.package = folders.package.Path();
    options.cdn = cdn.Path();
    BackgroundOperation::SetLockstep(true);
}

// The delegated constructor has set the options before the files are written and packed.
TestContent::TestContent(Files files) : TestContent() {
    for (const auto& [path, text] : files) {
        Write(path, text);
    }
    Pack();
}

std::string UncheckedBundle(TestContent::Files files) {
    ZipWriter archive;
    for (const auto& [path, text] : files) {
        archive.Add(path, ToBytes(text));
    }
    return std::string(AsText(archive.Finish()));
}

std::string TestPng() {
    return std::string(
        AsText(*FromBase64("iVBORw0KGgoAAAANSUhEUgAAAAgAAAAECAYAAACzzX7wAAAAGElEQVR42mP4"
                           "z8DwHx9mIKgAiBvwYwIKAFb9N9HbiyE8AAAAAElFTkSuQmCC")));
}

std::string TestWav(int sampleCount) {
    Samples samples{1, 8000, {}};
    for (int i = 0; i < sampleCount; ++i) {
        // The cast wraps after 32767, so longer sounds go on from -32768.
        samples.values.push_back(static_cast<std::int16_t>(i));
    }
    return WavFile(samples);
}

std::string WavFile(const Samples& samples) {
    constexpr unsigned PCM = 1, SAMPLE_SIZE = 2;
    const auto channels = static_cast<unsigned>(samples.channels), rate = static_cast<unsigned>(samples.rate);
    const std::string format = LittleEndian(PCM, 2) + LittleEndian(channels, 2) + LittleEndian(rate, 4) +
                               LittleEndian(rate * channels * SAMPLE_SIZE, 4) +
                               LittleEndian(channels * SAMPLE_SIZE, 2) + LittleEndian(8 * SAMPLE_SIZE, 2);
    std::string data;
    for (const std::int16_t sample : samples.values) {
        data += LittleEndian(static_cast<std::uint16_t>(sample), SAMPLE_SIZE);
    }
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", format) + Chunk("data", data));
}

std::string TestFont() {
    return "OTTO";
}
