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

/// A shape to draw.
class Mesh : public Asset {
public:
    Mesh(std::string name, Geometry geometry);

    const Geometry& GetGeometry() const { return m_geometry.Get(); }

private:
    void Dismantle() override { m_geometry.Clear(); }

    AssetPayload<Geometry> m_geometry;
};
