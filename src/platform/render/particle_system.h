#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame/random.h"
#include "platform/render/renderable.h"

class Sprite;

/// Where a particle system keeps its particles once they are born.
enum class SimulationSpace { Local, World };

/// One live particle. Its position and velocity are in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;    ///< Units a second.
    float age = 0;       ///< Seconds since it was born.
    float lifetime = 1;  ///< Seconds; it dies when its age reaches this.
    float size = 1;      ///< Units across.
    Color color = Color::WHITE;

    bool operator==(const Particle& other) const = default;
};

/// Gives off round particles from its object's origin, in a cone about its up axis, and draws them as discs facing
/// the camera that fade as they age. It simulates in every frame of scaled time while it runs, with or without
/// anything that draws, so that a headless run has the same particles.
class ParticleSystem : public Renderable {
public:
    /// Starts emitting, from the beginning of its duration. Particles that are alive stay.
    void Play();
    /// Stops emitting; with `clear`, the live particles go at once too, else they live out their lifetimes.
    void Stop(bool clear = false);
    /// Whether it emits.
    bool IsPlaying() const { return m_playing; }
    /// Whether it emits or has live particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }

    /// Of each new particle, in seconds.
    float StartLifetime() const { return m_startLifetime; }
    void SetStartLifetime(float seconds) { m_startLifetime = seconds; }
    float StartSpeed() const { return m_startSpeed; }
    void SetStartSpeed(float unitsPerSecond) { m_startSpeed = unitsPerSecond; }
    float StartSize() const { return m_startSize; }
    void SetStartSize(float units) { m_startSize = units; }
    Color StartColor() const { return m_startColor; }
    void SetStartColor(Color color) { m_startColor = color; }

    /// A particle in world space stays where it was born when the object moves; in local space it moves along.
    SimulationSpace GetSimulationSpace() const { return m_space; }
    /// Moves the live particles into the new space, so that none jumps.
    void SetSimulationSpace(SimulationSpace space);

    /// New particles a second while it plays.
    float EmissionRate() const { return m_rate; }
    void SetEmissionRate(float perSecond) { m_rate = perSecond; }
    /// How many it gives off at once when it begins to play.
    int Burst() const { return m_burst; }
    void SetBurst(int count) { m_burst = count; }
    /// Seconds of emission; a looping system begins again after them, any other stops.
    float Duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }
    bool IsLooping() const { return m_looping; }
    void SetLooping(bool looping) { m_looping = looping; }
    /// No more are born while this many live.
    int MaxParticles() const { return m_maxParticles; }
    void SetMaxParticles(int count) { m_maxParticles = count; }
    /// The cone's half angle in degrees: 0 shoots straight up its object's up axis, 90 across a half space.
    float SpreadAngle() const { return m_spreadAngle; }
    void SetSpreadAngle(float degrees) { m_spreadAngle = degrees; }
    /// Units a second squared, down the world's y axis.
    float Gravity() const { return m_gravity; }
    void SetGravity(float acceleration) { m_gravity = acceleration; }

    /// The live particles, oldest first; a copy, as the platform's reading of them gives.
    std::vector<Particle> GetParticles() const { return m_particles; }
    /// Replaces the live particles; those beyond `MaxParticles` are dropped.
    void SetParticles(std::vector<Particle> particles);
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }

    /// Ages, moves and gives off particles; the frame calls it while the system runs.
    void Simulate(float seconds);

    void Draw(Painter& painter) override;
    void DescribeFields(FieldVisitor& fields) override;

    /// The running systems in the order they began to run.
    static void SimulateRunning();
    /// How many systems run: enabled, on objects active in a scene.
    static int RunningCount();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Emit(int count);
    Particle Born();
    Vector3 ToSpace(Vector3 point, SimulationSpace space) const;

    std::vector<Particle> m_particles;
    RandomGenerator m_random;
    Ref<Sprite> m_disc;  ///< Held, so that its picture stays on the GPU between frames.
    float m_startLifetime = 1;
    float m_startSpeed = 1;
    float m_startSize = 0.2f;
    Color m_startColor = Color::WHITE;
    SimulationSpace m_space = SimulationSpace::Local;
    float m_rate = 10;
    int m_burst = 0;
    float m_duration = 1;
    bool m_looping = true;
    bool m_playOnStart = true;
    int m_maxParticles = 200;
    float m_spreadAngle = 25;
    float m_gravity = 0;
    float m_playedTime = 0;
    float m_owed = 0;  ///< Particles due but not yet born, as a fraction.
    bool m_playing = false;
};
