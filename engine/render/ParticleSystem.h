#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine
{

template <class T> class ComponentList;

// A simple emitter: particles leave its object's position in a cone around its up axis (or in every
// direction), live for a while, fall with gravity and fade out; the window draws them as round sprites that
// face the camera. Its state runs headless too (play, stop, clear, counts), on its own random numbers so it
// never changes the game's rolls. Sizes and speeds scale with the object's world scale.
class ParticleSystem : public Behaviour
{
public:
    struct Burst
    {
        float time = 0;
        int count = 10;
    };
    struct MainModule
    {
        float duration = 5;
        bool loop = true;
        float startLifetime = 1;
        float startSpeed = 2;
        float startSize = 0.2f;
        Color startColor = Color::White();
        float gravityModifier = 0; // times 9.81 downwards
        int maxParticles = 500;
        bool playOnAwake = true;
        float simulationSpeed = 1;
    };
    struct EmissionModule
    {
        bool enabled = true;
        float rateOverTime = 10; // particles per second
        std::vector<Burst> bursts;
    };
    enum class Shape
    {
        Cone,   // within `angle` degrees of the up axis
        Sphere, // every direction
    };
    enum class StopBehavior
    {
        StopEmitting,
        StopEmittingAndClear,
    };
    struct Particle
    {
        Vector3 position; // world
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0.2f;
        Color color = Color::White();
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    std::shared_ptr<Behaviour> Clone() const override;

    MainModule main;
    EmissionModule emission;
    Shape shape = Shape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 0.1f;
    bool fadeOut = true;
    uint32_t randomSeed = 1;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Runs the system forward by `seconds` now (tests, warm-up).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    // Playing, or stopped with particles still alive.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    bool isEmitting() const { return playing_ && !paused_ && emitting_; }
    size_t particleCount() const { return particles_.size(); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class ComponentList<ParticleSystem>;
    void Step(float dt);
    void Emit(int count);
    template <class F> void ForEach(bool withChildren, F&& call);

    std::vector<Particle> particles_;
    std::mt19937 random_{1};
    bool seeded_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float emitDebt_ = 0;
    size_t nextBurst_ = 0;
    size_t listIndex_ = static_cast<size_t>(-1);
};

} // namespace engine
