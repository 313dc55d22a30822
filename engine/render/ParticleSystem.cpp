/*
 * Runs a particle emitter on the CPU. Update and Simulate feed time to Step, which ages and moves
 * the living particles and then has Emit add new ones for bursts and for the steady rate. Play,
 * Stop, Pause and Clear just change flags and the particle list, on this system alone or on those
 * below its object too. Particles outlive a stop, because Step moves them before it looks at
 * playing_.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace engine
{

// Copies the settings alone: the copy starts stopped, with no particles, a fresh clock and an
// unseeded generator.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour(other), main(other.main), emission(other.emission), shape(other.shape), shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius), fadeOut(other.fadeOut), randomSeed(other.randomSeed)
{
}

std::shared_ptr<Behaviour> ParticleSystem::Clone() const
{
    return CopyOf(*this);
}

template <class F> void ParticleSystem::ForEach(bool withChildren, F&& call)
{
    if (!withChildren)
    {
        call(*this);
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true))
        call(*system);
}

void ParticleSystem::Awake()
{
    // Leaves the children out, since each one follows its own playOnAwake.
    if (main.playOnAwake)
        Play(false);
}

void ParticleSystem::OnEnable()
{
    RenderWorld::Current().particleSystems.Add(this);
}
void ParticleSystem::OnDisable()
{
    RenderWorld::Current().particleSystems.Remove(this);
}

void ParticleSystem::Play(bool withChildren)
{
    ForEach(withChildren,
            [](ParticleSystem& system)
            {
                // Seeded on the first Play, so a later replay carries on the random sequence
                // instead of repeating it.
                if (!system.seeded_)
                {
                    system.random_.seed(system.randomSeed);
                    system.seeded_ = true;
                }
                // Resuming keeps the clock, the emission debt and the burst position; the resets
                // below are for a fresh start.
                if (system.paused_)
                {
                    system.paused_ = false;
                    return;
                }
                if (system.playing_)
                    return;
                system.playing_ = true;
                system.emitting_ = true;
                system.time_ = 0;
                system.emitDebt_ = 0;
                system.nextBurst_ = 0;
            });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior)
{
    ForEach(withChildren,
            [behavior](ParticleSystem& system)
            {
                system.playing_ = false;
                system.paused_ = false;
                system.emitting_ = false;
                if (behavior == StopBehavior::StopEmittingAndClear)
                    system.particles_.clear();
            });
}

void ParticleSystem::Pause(bool withChildren)
{
    ForEach(withChildren,
            [](ParticleSystem& system)
            {
                if (system.playing_)
                    system.paused_ = true;
            });
}

void ParticleSystem::Clear(bool withChildren)
{
    ForEach(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

void ParticleSystem::Simulate(float seconds)
{
    // Fixed steps keep the result the same whatever the frame rate of the caller.
    const float step = 1.0f / 60.0f;
    // The last step is the remainder: 0.04 s runs as two steps of 1/60 and one of about 0.0067.
    // The small threshold ends the loop despite rounding. Step is called directly, so neither
    // pause nor simulationSpeed applies here.
    while (seconds > 1e-6f)
    {
        float dt = std::min(step, seconds);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Update()
{
    if (!paused_)
        Step(static_cast<float>(Time::deltaTime()) * main.simulationSpeed);
}

void ParticleSystem::Emit(int count)
{
    const Transform& at = gameObject().transform();
    Vector3 scale = at.lossyScale();
    // The largest axis stands for the whole scale, so a non-uniform scale does not distort the
    // shape.
    const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Vector3 origin = at.position();
    const Quaternion rotation = at.rotation();
    // Particles over maxParticles are dropped, not put off until there is room.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i)
    {
        Vector3 direction;
        if (shape == Shape::Sphere)
        {
            // An even height and an even angle spread directions evenly over the sphere, which is
            // why no rotation is applied.
            float z = unit(random_) * 2 - 1, a = unit(random_) * 6.2831853f, r = std::sqrt(1 - z * z);
            direction = {r * std::cos(a), z, r * std::sin(a)};
        }
        else
        {
            float spread = shapeAngle * 3.14159265f / 180.0f * unit(random_), a = unit(random_) * 6.2831853f;
            direction =
                rotation * Vector3{std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a)};
        }
        Particle p;
        p.position = origin + direction * (shapeRadius * s * unit(random_));
        p.velocity = direction * (main.startSpeed * s);
        p.lifetime = std::max(0.01f, main.startLifetime);
        p.size = main.startSize * s;
        p.color = main.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Step(float dt)
{
    if (dt <= 0)
        return;
    // Age and move what is alive.
    const Vector3 gravity{0, -9.81f * main.gravityModifier, 0};
    for (Particle& p : particles_)
    {
        p.age += dt;
        // Velocity changes before position, so gravity acts on the move of the same step.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // The dead go before anything is emitted, which frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!playing_ || !emitting_)
        return;
    const float before = time_;
    time_ += dt;
    // Bursts are taken in list order, so their times must ascend. The index moves on even while
    // emission is disabled, so bursts passed then are not made up later.
    for (; nextBurst_ < emission.bursts.size() && emission.bursts[nextBurst_].time <= time_; ++nextBurst_)
        if (emission.enabled && emission.bursts[nextBurst_].time >= before)
            Emit(emission.bursts[nextBurst_].count);
    if (emission.enabled && emission.rateOverTime > 0)
    {
        // Carries fractions between steps: a rate of 10 at 1/60 s adds about 0.167, so the sixth
        // step emits one particle.
        emitDebt_ += emission.rateOverTime * dt;
        // A little slack, so summed steps of a whole number of particles do not come out one short.
        int whole = static_cast<int>(emitDebt_ + 1e-4f);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
    }
    if (time_ >= main.duration)
    {
        if (main.loop)
        {
            // Keeps the time past the end, so 5.01 with a duration of 5 goes on from 0.01. The
            // lower limit avoids fmod by zero.
            time_ = std::fmod(time_, std::max(0.001f, main.duration));
            nextBurst_ = 0;
        }
        else
        {
            playing_ = false;
            emitting_ = false;
        }
    }
}

} // namespace engine
