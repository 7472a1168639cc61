#pragma once

#include <string>
#include <vector>

#include "platform/animation/curve.h"
#include "platform/assets/asset.h"

enum class TrackProperty { Position, Rotation, Scale, Color, Active };

/// One property of one object over time.
struct AnimationTrack {
    std::string path;  ///< From the animator's object down; empty for that object itself.
    TrackProperty property = TrackProperty::Position;
    std::vector<Curve> curves;  ///< x, y and z (local; degrees for a rotation); r, g, b and a; or one of 0 and 1.
};

/// A call by name at a moment of a clip.
struct ClipEvent {
    std::string function;
    float time = 0;  ///< Seconds.
    int intParameter = 0;
    float floatParameter = 0;
    std::string textParameter;
    Ref<PlatformObject> objectParameter;
    bool needsReceiver = false;  ///< Whether it is an error when nothing has that function.
};

struct ClipTiming {
    float length = 0;      ///< Seconds.
    float frameRate = 30;  ///< Frames a second, for those who count in frames; playing is continuous.
    bool loops = false;
};

/// A movement of a tree of objects, with the events along it.
class AnimationClip : public Asset {
public:
    AnimationClip(std::string name, ClipTiming timing, std::vector<AnimationTrack> tracks = {})
        : Asset(std::move(name)), m_timing(timing), m_tracks(std::move(tracks)) {}

    float Length() const { return m_timing.length; }
    float FrameRate() const { return m_timing.frameRate; }
    bool Loops() const { return m_timing.loops; }
    const std::vector<AnimationTrack>& Tracks() const { return m_tracks; }

    /// In the order they were added.
    const std::vector<ClipEvent>& Events() const { return m_events; }
    void SetEvents(std::vector<ClipEvent> events) { m_events = std::move(events); }
    void AddEvent(ClipEvent event) { m_events.push_back(std::move(event)); }

private:
    void Dismantle() override {
        m_tracks.clear();
        m_events.clear();
    }

    ClipTiming m_timing;
    std::vector<AnimationTrack> m_tracks;
    std::vector<ClipEvent> m_events;
};
