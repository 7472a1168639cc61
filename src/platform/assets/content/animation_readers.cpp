/*
 * Builds clips and controllers from parsed JSON. For a clip, the tracks are read first, because
 * their last keys give the length when none is written, and the events are added to the finished
 * clip. For a controller, the parameters come before the layers, since states and transitions name
 * them but store indices. The controller's own object doubles as its first layer, and "moreLayers"
 * holds the others. A broken rule is reported through `Fail` on the value concerned.
 */
#include "platform/assets/content/animation_readers.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/animation/animation_controller.h"

namespace {

using Parameters = std::vector<ControllerParameter>;

// `ReadTracks` walks this table and not the JSON, so a target's tracks come out in this order. A
// new property also needs its name in the `AllowOnly` there.
constexpr std::pair<std::string_view, TrackProperty> TRACK_PROPERTIES[] = {
    {"position", TrackProperty::Position}, {"rotation", TrackProperty::Rotation}, {"scale", TrackProperty::Scale},
    {"color", TrackProperty::Color},       {"active", TrackProperty::Active},
};

/// One number for each of the property's curves.
std::vector<float> ReadKeyValue(const ContentValue& value, TrackProperty property) {
    if (property == TrackProperty::Active) return {value.As<bool>() ? 1.0f : 0.0f};
    if (property == TrackProperty::Color) {
        const auto color = value.As<Color>();
        return {color.r, color.g, color.b, color.a};
    }
    const auto vector = value.As<Vector3>();
    return {vector.x, vector.y, vector.z};
}

// Splits keys of whole values into one curve per number. Position keys [0, [0, 0, 0]] and [1, [2,
// 0, 0]] give an x curve from 0 to 2 and flat curves for y and z. All curves of a track thus have
// the same key times.
std::vector<Curve> ReadCurves(const ContentValue& keys, TrackProperty property, bool smooth) {
    std::vector<Curve> curves;
    float lastTime = 0;
    for (const ContentValue& key : keys.Items()) {
        const std::vector<ContentValue> pair = key.Items();
        if (pair.size() != 2) key.Fail("expected a time and a value");
        const auto time = pair[0].As<float>();
        // `exchange` hands back the previous time, or 0 for the first key, while storing this one.
        // A negative first time fails; equal times pass and make a jump.
        if (time < std::exchange(lastTime, time)) key.Fail("times must rise from 0");

        const std::vector<float> values = ReadKeyValue(pair[1], property);
        // Creates the curves at the first key. Later keys change nothing here, as the property
        // fixes the number of values.
        curves.resize(values.size(), Curve{{}, smooth});
        for (std::size_t i = 0; i < values.size(); ++i) {
            std::vector<CurveKey>& curve = curves[i].keys;
            // A switch jumps at its key, where all else glides towards it.
            if (property == TrackProperty::Active && !curve.empty()) curve.push_back({time, curve.back().value});
            // For a switch with keys [0, true] and [2, false] the curve becomes (0, 1), (2, 1),
            // (2, 0): it is 1 until 2 seconds and 0 from there on.
            curve.push_back({time, values[i]});
        }
    }
    // `ReadClip` takes the first curve and its last key without checking, which relies on this.
    if (curves.empty()) keys.Fail("expected at least one key");
    return curves;
}

std::vector<AnimationTrack> ReadTracks(const ContentValue& clip) {
    std::vector<AnimationTrack> tracks;
    for (const auto& [path, target] : clip.MembersOf("tracks")) {
        target.AllowOnly({"position", "rotation", "scale", "color", "active"});
        for (const auto& [key, property] : TRACK_PROPERTIES) {
            const std::optional<ContentValue> keys = target.Find(key);
            if (!keys) continue;
            // The path "." stands for the animated object itself and is stored as an empty path.
            // "smooth" is read from the clip, so it applies to all its tracks alike.
            tracks.push_back(
                {path == "." ? "" : path, property, ReadCurves(*keys, property, clip.Get("smooth", false))});
        }
    }
    return tracks;
}

ClipEvent ReadEvent(const ContentValue& value) {
    value.AllowOnly({"time", "function", "int", "float", "text"});
    ClipEvent event;
    event.function = value.At("function").As<std::string>();
    event.time = value.At("time").As<float>();
    event.intParameter = value.Get("int", 0);
    event.floatParameter = value.Get("float", 0.0f);
    event.textParameter = value.Get<std::string>("text", "");
    return event;
}

Parameters ReadParameters(const ContentValue& controller) {
    Parameters parameters;
    for (const auto& [name, value] : controller.MembersOf("parameters")) {
        // The kind follows from the JSON type of the start value: true or false makes a bool, a
        // number a float, and the text "trigger" a trigger that starts down. Bools and triggers
        // are stored as 1 or 0.
        if (value.IsBool()) {
            parameters.push_back({name, ParameterKind::Bool, value.As<bool>() ? 1.0f : 0.0f});
        } else if (value.IsNumber()) {
            parameters.push_back({name, ParameterKind::Float, value.As<float>()});
        } else {
            value.AsChoice({"trigger"});
            parameters.push_back({name, ParameterKind::Trigger, 0});
        }
    }
    return parameters;
}

/// Reads one layer. All states are named before any is read, since they refer to each other.
class LayerReader {
public:
    // Keeps references, so the parameters and the reader must outlive it.
    LayerReader(const Parameters& parameters, ContentReader& reader) : m_parameters(parameters), m_reader(reader) {}

    // Good for one call, since the finished layer is moved out. States keep the order they have in
    // the JSON, so index 0, where a playhead starts, is the first one written.
    ControllerLayer Read(const ContentValue& value) {
        const auto states = value.MembersOf("states");
        if (states.empty()) value.Fail("expected at least one state");
        for (const auto& [name, state] : states) {
            m_layer.states.emplace_back().name = name;
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            ReadState(m_layer.states[i], states[i].second);
        }
        for (const ContentValue& transition : value.ItemsOf("transitions")) {
            m_layer.transitions.push_back(ReadTransition(transition));
        }
        return std::move(m_layer);
    }

private:
    void ReadState(ControllerState& state, const ContentValue& value) {
        // A state that is no object is itself the clip, the short form without speed or next
        // state. An object may leave the clip out.
        const std::optional<ContentValue> clip = value.IsObject() ? value.Find("clip") : value;
        if (clip) state.clip = m_reader.Read<AnimationClip>(*clip, state.name);
        if (!value.IsObject()) return;

        value.AllowOnly({"clip", "speed", "next"});
        if (const auto next = value.Find("next")) state.next = StateIndex(*next);
        // A text names a float parameter that gives the speed; otherwise it is a number, or the
        // state's default when absent.
        if (const auto speed = value.Find("speed"); speed && speed->IsText()) {
            state.speedParameter = ParameterIndex(*speed, speed->As<std::string>(), true);
        } else {
            state.speed = value.Get("speed", state.speed);
        }
    }

    ControllerTransition ReadTransition(const ContentValue& value) const {
        value.AllowOnly({"from", "to", "when"});
        const ContentValue when = value.At("when");
        const auto condition = when.As<std::string>();

        ControllerTransition transition;
        if (const auto from = value.Find("from")) transition.from = StateIndex(*from);
        transition.to = StateIndex(value.At("to"));
        // A leading "!" waits for the value to be off: "!grounded" gives `wanted` false and the
        // parameter "grounded", while "grounded" alone gives `wanted` true.
        transition.wanted = !condition.starts_with('!');
        transition.parameter = ParameterIndex(when, condition.substr(transition.wanted ? 0 : 1), false);
        return transition;
    }

    int StateIndex(const ContentValue& name) const {
        const std::optional<int> index = m_layer.FindState(name.As<std::string>());
        if (!index) name.Fail("there is no such state");
        return *index;
    }

    // The index stays valid because the controller receives the same list in the same order. A
    // parameter of the wrong kind fails just like a missing one: speeds need a float, conditions a
    // trigger or bool.
    int ParameterIndex(const ContentValue& place, const std::string& name, bool isFloat) const {
        const auto found = std::ranges::find(m_parameters, name, &ControllerParameter::name);
        if (found == m_parameters.end() || (found->kind == ParameterKind::Float) != isFloat) {
            place.Fail(fmt::format("there is no {} \"{}\"", isFloat ? "float" : "trigger or bool", name));
        }
        return static_cast<int>(found - m_parameters.begin());
    }

    const Parameters& m_parameters;
    ContentReader& m_reader;
    ControllerLayer m_layer;
};

}  // namespace

Ref<AnimationClip> ReadClip(const ContentValue& value, const std::string& name, ContentReader&) {
    value.AllowOnly({"name", "length", "frameRate", "loop", "smooth", "tracks", "events"});
    std::vector<AnimationTrack> tracks = ReadTracks(value);

    ClipTiming timing;
    for (const AnimationTrack& track : tracks) {
        // The first curve is enough, as a track's curves share their key times, and its last key
        // is the latest. Tracks that end at 1.5 and 2 seconds give a length of 2.
        timing.length = std::max(timing.length, track.curves.front().keys.back().time);
    }
    // The right side is worked out before `timing` is overwritten, so the measured length and the
    // default frame rate still serve as fallbacks. A written length wins even if it is shorter
    // than the tracks.
    timing = {value.Get("length", timing.length), value.Get("frameRate", timing.frameRate), value.Get("loop", false)};
    if (timing.length < 0 || timing.frameRate <= 0) value.Fail("the length or the frame rate is out of range");

    const auto clip = Make<AnimationClip>(value.Get("name", name), timing, std::move(tracks));
    for (const ContentValue& event : value.ItemsOf("events")) {
        clip->AddEvent(ReadEvent(event));
    }
    return clip;
}

Ref<AnimationController> ReadController(const ContentValue& value, const std::string& name, ContentReader& reader) {
    value.AllowOnly({"parameters", "states", "transitions", "moreLayers"});
    Parameters parameters = ReadParameters(value);
    std::vector<ControllerLayer> layers = {LayerReader(parameters, reader).Read(value)};
    for (const ContentValue& layer : value.ItemsOf("moreLayers")) {
        // The first layer's keys were checked above, together with those that only the controller
        // itself may have.
        layer.AllowOnly({"states", "transitions"});
        layers.push_back(LayerReader(parameters, reader).Read(layer));
    }
    // The parameters may be moved only now, since every `LayerReader` referred to them.
    return Make<AnimationController>(name, std::move(parameters), std::move(layers));
}
