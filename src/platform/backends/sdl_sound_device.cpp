#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "platform/audio/sound_source.h"
#include "platform/backends/sound_device.h"
#include "platform/core/log_sink.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"

namespace {

constexpr int WANTED_RATE = 44100;
constexpr int WANTED_CHANNELS = 2;
constexpr int BUFFER_SAMPLES = 1024;  ///< About 23 ms: the delay between a change and hearing it.
constexpr int FIRST_MIXER_CHANNELS = 32;

using SampleBytes = std::vector<Uint8>;

[[noreturn]] void Fail(std::string_view reason) {
    throw std::runtime_error(fmt::format("Cannot open the sound output: {}", reason));
}

/// The library's sound part and its mixer, for as long as this exists.
class Mixer {
public:
    Mixer() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // The game has its own, which end it in good order.
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) Fail(SDL_GetError());
        if (Mix_OpenAudio(WANTED_RATE, AUDIO_S16SYS, WANTED_CHANNELS, BUFFER_SAMPLES) != 0) {
            const std::string reason = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            Fail(reason);
        }
        Mix_QuerySpec(&m_rate, &m_format, &m_channels);
        Mix_AllocateChannels(FIRST_MIXER_CHANNELS);
    }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
    ~Mixer() {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    /// The samples in the output's format, every one of them; empty when they cannot be converted. The whole clip is
    /// converted at once: the library's streams hold back the end of what they are given, and a flush drops it.
    SampleBytes Convert(const Samples& samples) const {
        SDL_AudioCVT conversion;
        if (SDL_BuildAudioCVT(&conversion, AUDIO_S16SYS, static_cast<Uint8>(samples.channels), samples.rate, m_format,
                              static_cast<Uint8>(m_channels), m_rate) < 0) {
            LogSink::Error(fmt::format("A sound cannot be converted for the output: {}", SDL_GetError()));
            return {};
        }
        const std::size_t frame = sizeof samples.values[0] * static_cast<std::size_t>(samples.channels);
        const std::size_t bytes = samples.values.size() * sizeof samples.values[0] / frame * frame;
        if (bytes == 0) return {};
        // The conversion works in place and needs room for its longest stage.
        SampleBytes converted(bytes * static_cast<std::size_t>(std::max(conversion.len_mult, 1)));
        std::memcpy(converted.data(), samples.values.data(), bytes);
        conversion.buf = converted.data();
        conversion.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&conversion) != 0) {
            LogSink::Error(fmt::format("A sound cannot be converted for the output: {}", SDL_GetError()));
            return {};
        }
        converted.resize(static_cast<std::size_t>(conversion.len_cvt));
        converted.shrink_to_fit();
        return converted;
    }

    /// Bytes of one sample in every channel.
    std::size_t FrameBytes() const { return static_cast<std::size_t>(SDL_AUDIO_BITSIZE(m_format) / 8 * m_channels); }
    int Rate() const { return m_rate; }

private:
    int m_rate = 0;
    Uint16 m_format = 0;
    int m_channels = 0;
};

/// A clip's samples as the mixer takes them. The channels that play it share it.
struct ClipCopy {
    Weak<SoundClip> clip;
    std::shared_ptr<const SampleBytes> bytes;
};

/// One source being heard.
struct Channel {
    int number = 0;
    std::uint32_t take = 0;
    std::shared_ptr<const SampleBytes> bytes;  ///< Outlives `chunk`, which points into it.
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> chunk{nullptr, &Mix_FreeChunk};
    int volume = -1;
    bool paused = false;
    bool seen = false;
    /// When the source's time comes to the end of its clip, on the real clock; never for a loop or while paused.
    double endsAt = std::numeric_limits<double>::infinity();
};

class SdlSoundDevice : public SoundDevice {
public:
    /// It is fed once what was destroyed in the frame has gone and before the frame is drawn, which may take long.
    SdlSoundDevice() { FrameLoop::Add(FramePhase::Destruction, {this, &SdlSoundDevice::Update}); }

    int VoiceCount() const override { return static_cast<int>(m_channels.size()); }

private:
    void Update() {
        const double now = FrameClock::ExactRealTime();  // Before the voices' positions are read.
        for (auto& [source, channel] : m_channels) {
            channel.seen = false;
        }
        for (const SoundVoice& voice : SoundSource::Voices()) {
            auto found = m_channels.find(voice.source);
            if (found != m_channels.end() && found->second.take != voice.take) {
                Release(std::move(found->second), now);
                m_channels.erase(found);
                found = m_channels.end();
            }
            if (Channel* channel = found != m_channels.end() ? &found->second : Start(voice)) {
                Follow(*channel, voice, now);
            }
        }
        for (auto entry = m_channels.begin(); entry != m_channels.end();) {
            if (entry->second.seen) {
                ++entry;
                continue;
            }
            Release(std::move(entry->second), now);
            entry = m_channels.erase(entry);
        }
        std::erase_if(m_endings, [](const Channel& channel) { return Mix_Playing(channel.number) == 0; });
        std::erase_if(m_copies, [](const auto& entry) {
            return !Exists(entry.second.clip.lock()) && entry.second.bytes.use_count() == 1;
        });
    }

    /// A source that no output has played yet is begun at the start of its clip, and a loop at the start of a round,
    /// since its copy repeats whole; the source's time is set to go on from there. One that another output played
    /// before goes on where it is.
    Channel* Start(const SoundVoice& voice) {
        std::shared_ptr<const SampleBytes> bytes = CopyOf(voice.clip);
        const std::size_t frame = m_mixer.FrameBytes();
        const double from = voice.loops || !voice.joined ? 0 : voice.position;
        const std::size_t offset = static_cast<std::size_t>(from * m_mixer.Rate()) * frame;
        SoundSource::Joined(voice.source, voice.take, from);
        if (offset >= bytes->size()) return nullptr;

        Channel channel{.number = FreeChannel(), .take = voice.take, .bytes = bytes};
        channel.chunk.reset(
            Mix_QuickLoad_RAW(const_cast<Uint8*>(bytes->data() + offset), static_cast<Uint32>(bytes->size() - offset)));
        if (!channel.chunk || Mix_PlayChannel(channel.number, channel.chunk.get(), voice.loops ? -1 : 0) < 0) {
            LogSink::Error(fmt::format("The sound {} cannot be played: {}", voice.clip->Name(), Mix_GetError()));
            return nullptr;
        }
        return &m_channels.insert_or_assign(voice.source, std::move(channel)).first->second;
    }

    /// A channel whose source no longer plays it. If the source's time came to the end of the clip, the channel plays
    /// out what the mixer has not yet taken of it, which may be as much as a buffer's worth or more where the output
    /// lags; else, as when the source was stopped, its chunk halts it as it goes.
    void Release(Channel&& channel, double now) {
        if (now >= channel.endsAt) m_endings.push_back(std::move(channel));
    }

    void Follow(Channel& channel, const SoundVoice& voice, double now) {
        channel.seen = true;
        channel.endsAt = voice.loops || voice.paused ? std::numeric_limits<double>::infinity()
                                                     : now + voice.clip->Length() - voice.position;
        const int volume = static_cast<int>(std::lround(voice.gain * MIX_MAX_VOLUME));
        if (volume != channel.volume) Mix_Volume(channel.number, channel.volume = volume);
        if (voice.paused == channel.paused) return;
        voice.paused ? Mix_Pause(channel.number) : Mix_Resume(channel.number);
        channel.paused = voice.paused;
    }

    int FreeChannel() {
        std::vector<bool> taken(static_cast<std::size_t>(Mix_AllocateChannels(-1)));
        for (const auto& [source, channel] : m_channels) {
            taken[static_cast<std::size_t>(channel.number)] = true;
        }
        for (const Channel& channel : m_endings) {
            taken[static_cast<std::size_t>(channel.number)] = true;
        }
        for (std::size_t number = 0; number < taken.size(); ++number) {
            if (!taken[number]) return static_cast<int>(number);
        }
        Mix_AllocateChannels(static_cast<int>(taken.size() * 2));
        return static_cast<int>(taken.size());
    }

    std::shared_ptr<const SampleBytes> CopyOf(const Ref<SoundClip>& clip) {
        ClipCopy& copy = m_copies[clip->InstanceId()];
        if (!copy.bytes) copy = {clip, std::make_shared<const SampleBytes>(m_mixer.Convert(clip->GetSamples()))};
        return copy.bytes;
    }

    Mixer m_mixer;
    std::unordered_map<ObjectId, ClipCopy> m_copies;
    std::unordered_map<ObjectId, Channel> m_channels;  ///< By source.
    std::vector<Channel> m_endings;                    ///< Of sources that came to their ends, still playing.
};

}  // namespace

Ref<SoundDevice> SoundDevice::Open() {
    return Make<SdlSoundDevice>();
}
