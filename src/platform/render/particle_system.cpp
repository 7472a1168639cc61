/*
 * Advances every running system once a frame and draws its particles as flat discs. The frame hook
 * leads to Simulate, which ages and moves the particles, erases the expired ones and then emits
 * what the rate has made due; Play sends its burst through the same Emit. Positions and velocities
 * are stored in the current simulation space, so birth, gravity, drawing and a change of space
 * each have to convert through the object's transform.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/stock_assets.h"
#include "platform/assets/texture.h"
#include "platform/core/numbers.h"
#include "platform/drawing/painter.h"
#include "platform/frame/frame_clock.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/running_list.h"
#include "platform/scene/field_visitor.h"
#include "platform/scene/scene_object.h"

namespace {

const ComponentRegistration<ParticleSystem> registration;

constinit detail::RunningList<ParticleSystem> running;

const FrameHook simulate(FramePhase::Animation, &ParticleSystem::SimulateRunning);

/// In pixels on the screen: the stock circle is four times as wide, so that it only ever shrinks.
constexpr float PICTURED_DISC_RADIUS = 32;

}  // namespace

void ParticleSystem::Play() {
    // While it plays, another call neither restarts the duration nor gives a second burst.
    if (m_playing) return;
    m_playing = true;
    m_playedTime = 0;
    m_owed = 0;
    Emit(m_burst);
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    if (clear) m_particles.clear();
}

void ParticleSystem::SetSimulationSpace(SimulationSpace space) {
    if (space == m_space) return;
    // The early return ensures that the particles are still in the other space, as ToSpace
    // assumes. Velocities are only turned, never scaled, just as in Born.
    const Rotation turn =
        space == SimulationSpace::World ? GetTransform().GetRotation() : GetTransform().GetRotation().Inverse();
    for (Particle& particle : m_particles) {
        particle.position = ToSpace(particle.position, space);
        particle.velocity = turn * particle.velocity;
    }
    m_space = space;
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    // A negative limit counts as 0 here; cast directly to an unsigned size, it would become
    // enormous.
    if (std::ssize(particles) > m_maxParticles) particles.resize(static_cast<std::size_t>(std::max(m_maxParticles, 0)));
    m_particles = std::move(particles);
}

void ParticleSystem::Simulate(float seconds) {
    // Put as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    const Vector3 down =
        m_space == SimulationSpace::World ? Vector3::DOWN : GetTransform().GetRotation().Inverse() * Vector3::DOWN;
    for (Particle& particle : m_particles) {
        particle.age += seconds;
        // Velocity changes first, so the move already uses it: from rest, gravity 10 over 0.1
        // seconds gives a speed of 1 and a fall of 0.1.
        particle.velocity += down * (m_gravity * seconds);
        particle.position += particle.velocity * seconds;
    }
    // Erasing before emitting makes room under the limit for this step's newborns, and keeps the
    // rest in order of age.
    std::erase_if(m_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!m_playing) return;

    m_playedTime += seconds;
    // At a rate of 10, a step of 0.25 owes 2.5: two are born and 0.5 is carried, so the next such
    // step gives three. What Emit refuses at the limit is not owed again.
    m_owed += std::max(m_rate, 0.0f) * seconds;
    const float due = std::floor(m_owed);
    m_owed -= due;
    Emit(SaturatingCast<int>(due));
    if (m_playedTime < m_duration) return;
    if (!m_looping) {
        m_playing = false;
    } else if (m_duration > 0) {
        // Keeps the overshoot: with a duration of 1, a time of 1.2 goes on from 0.2. The burst
        // does not repeat, as only Play emits it.
        m_playedTime = std::fmod(m_playedTime, m_duration);
    }
}

void ParticleSystem::Draw(Painter& painter) {
    if (m_particles.empty()) return;
    const Matrix4 pose = painter.Pose();
    const Transform& self = GetTransform();
    // The pose already contains the object's rotation; its inverse cancels that and leaves the
    // view's.
    const Rotation facing = self.GetRotation().Inverse() * painter.ViewRotation();
    const Vector3 scale = self.WorldScale();
    // On an evenly scaled object this keeps the disc at its size in world units: a scale of 2 is
    // met by 0.5. A scale of 0 gives 0 instead of a division by zero.
    const auto undo = [](float scale) { return scale == 0 ? 0 : 1 / scale; };
    const Vector3 unscaled{undo(scale.x), undo(scale.y), undo(scale.z)};
    for (const Particle& particle : m_particles) {
        const Vector3 local =
            m_space == SimulationSpace::World ? self.PointToLocal(particle.position) : particle.position;
        const float left = particle.lifetime > 0 ? 1 - particle.age / particle.lifetime : 0;
        painter.SetPose(pose * Matrix4::Compose(local, facing, unscaled));
        // Made at its own size, so that its outline is smooth also where a unit is a pixel, as on a canvas.
        const float size = particle.size;
        const Rect area{-size / 2, -size / 2, size, size};
        FlatMesh& disc = painter.BeginFlat();
        // A small disc is a picture of one on two triangles, which the picture's smaller copies keep smooth.
        if (size / 2 * disc.PixelsPerUnit() < PICTURED_DISC_RADIUS) {
            if (!Exists(m_disc)) m_disc = StockSprite("circle");
            disc.AddSprite(*m_disc, area, 0);
        } else {
            disc.AddRoundedBox(area, size / 2);
        }
        painter.DrawFlat(LookWith(particle.color.WithAlpha(particle.color.a * Clamp(left, 0.0f, 1.0f))));
    }
    painter.SetPose(pose);
}

void ParticleSystem::DescribeFields(FieldVisitor& fields) {
    fields.Field("startLifetime", m_startLifetime);
    fields.Field("startSpeed", m_startSpeed);
    fields.Field("startSize", m_startSize);
    fields.Field("startColor", m_startColor);
    fields.Field("simulationSpace", m_space, {"local", "world"});
    fields.Field("rate", m_rate);
    fields.Field("burst", m_burst);
    fields.Field("duration", m_duration);
    fields.Field("looping", m_looping);
    fields.Field("playOnStart", m_playOnStart);
    fields.Field("maxParticles", m_maxParticles);
    fields.Field("spreadAngle", m_spreadAngle);
    fields.Field("gravity", m_gravity);
    Renderable::DescribeFields(fields);
}

void ParticleSystem::SimulateRunning() {
    const float delta = FrameClock::Delta();
    // InOrder gives a separate list of references, so systems may start or stop during the loop;
    // the check skips those that stopped before their turn.
    for (const Ref<ParticleSystem>& system : running.InOrder()) {
        if (system->IsRunning()) FrameLoop::Guard([&] { system->Simulate(delta); });
    }
}

int ParticleSystem::RunningCount() {
    return running.Count();
}

void ParticleSystem::OnEnabled() {
    running.Add(*this);
    if (m_playOnStart) Play();
}

/// A system that is switched off loses its particles, so that one that is shown again starts afresh.
void ParticleSystem::OnDisabled() {
    running.Remove(*this);
    // This also clears the playing flag, without which Play would return early when the system is
    // enabled again.
    Stop(true);
}

void ParticleSystem::Emit(int count) {
    // With the limit reached or lowered below the live count, this is zero or negative and the
    // loop does not run.
    count = std::min(count, m_maxParticles - ParticleCount());
    for (int i = 0; i < count; ++i) {
        m_particles.push_back(Born());
    }
}

Particle ParticleSystem::Born() {
    const float tilt = m_random.Range(0.0f, Clamp(m_spreadAngle, 0.0f, 180.0f)) * DEGREES_TO_RADIANS;
    const float turn = m_random.Range(0.0f, 2 * PI);
    // A unit vector tilted away from the y axis: a tilt of 0 gives (0, 1, 0), and 90 degrees with
    // no turn gives (1, 0, 0).
    const Vector3 direction{std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn)};
    Particle particle{{}, direction * m_startSpeed, 0, m_startLifetime, m_startSize, m_startColor};
    if (m_space == SimulationSpace::World) {
        particle.position = GetTransform().Position();
        particle.velocity = GetTransform().GetRotation() * particle.velocity;
    }
    return particle;
}

Vector3 ParticleSystem::ToSpace(Vector3 point, SimulationSpace space) const {
    return space == SimulationSpace::World ? GetTransform().PointToWorld(point) : GetTransform().PointToLocal(point);
}
