#include "platform/assets/plain_assets.h"

#include "platform/text/unicode.h"

TextFile::TextFile(std::string name, Bytes content)
    : Asset(std::move(name)), m_content(content.size(), std::move(content)) {}

std::string TextFile::Text() const {
    return DecodeText(WithoutByteOrderMark(AsText(Content())));
}

Font::Font(std::string name, Bytes file) : Asset(std::move(name)), m_file(file.size(), std::move(file)) {}

SoundClip::SoundClip(std::string name, Samples samples)
    : Asset(std::move(name)), m_samples(std::span(samples.values).size_bytes(), std::move(samples)) {}

float SoundClip::Length() const {
    const Samples& samples = GetSamples();
    return static_cast<float>(samples.values.size()) / samples.channels / samples.rate;
}

void SoundClip::Dismantle() {
    m_samples.Clear();
    m_state = SoundState::Unloaded;
}

Mesh::Mesh(std::string name, Geometry geometry)
    : Asset(std::move(name)), m_geometry(geometry.SizeInBytes(), std::move(geometry)) {}
