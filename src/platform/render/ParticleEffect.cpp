/*
 * Simulates dots and reports them to the render list as one box. Awake registers with the
 * AnimationSystem, whose tick drives Animate: live particles move and expire, then new ones are
 * emitted. Play reseeds the generator, so equal settings and time steps repeat the same pattern.
 * Drawing and hashing share WorldPosition.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/World.h"

namespace Platform {

ParticleEffect::~ParticleEffect() {
    if (system_) system_->Remove(this);
}

void ParticleEffect::Awake() {
    system_ = &world().Service<AnimationSystem>();
    system_->Add(this);
    if (playOnAwake) Play();
}

float ParticleEffect::NextUnit() {
    // splitmix64: small, fast and the same everywhere
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and rounding can't
    // reach 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Particles still alive from an earlier run are kept and count towards maxParticles, so the new
// burst may come out smaller.
void ParticleEffect::Play() {
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    state_ = seed;
    cycleTime_ = 0;
    emitDebt_ = 0;
    emitting_ = true;
    Emit(burst);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleEffect::Clear() {
    particles_.clear();
}

void ParticleEffect::Emit(int count) {
    float base = std::atan2(direction.y, direction.x);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // With direction (0, 1) and a spread of 90, angles run from 45 to 135 degrees.
        float angle = base + (NextUnit() - 0.5f) * spreadDegrees * Mathf::Deg2Rad;
        float v = speed + (NextUnit() * 2 - 1) * speedJitter;
        Particle p;
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        // The floor keeps the age / lifetime division in Animate away from zero.
        p.lifetime = std::max(0.01f, lifetime + (NextUnit() * 2 - 1) * lifetimeJitter);
        p.size = size;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleEffect::Animate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.color.a = fadeOut ? startColor.a * Mathf::Clamp01(1 - p.age / p.lifetime) : startColor.a;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_) return;
    cycleTime_ += dt;
    float emitTime = dt;
    if (cycleTime_ >= duration) {
        // Time past the cycle's end emits nothing: from 0.95 of a 1 s cycle, a 0.1 s step leaves
        // 0.05 s.
        emitTime -= cycleTime_ - duration;
        if (loop) {
            cycleTime_ -= duration;
            Emit(burst);
        } else {
            emitting_ = false;
        }
    }
    // Fractions carry over: at rate 20 and 60 steps a second, each step adds a third of a
    // particle.
    emitDebt_ += std::max(0.0f, emitTime) * rate;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
}

Vector2 ParticleEffect::WorldPosition(const Particle& p) const {
    return transform().TransformPoint({p.position.x, p.position.y, 0}).xy();
}

bool ParticleEffect::FillDrawItem(DrawItem& item) const {
    if (particles_.empty()) return false;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Particle& p : particles_) {
        Vector2 w = WorldPosition(p);
        minX = std::min(minX, w.x - p.size / 2);
        minY = std::min(minY, w.y - p.size / 2);
        maxX = std::max(maxX, w.x + p.size / 2);
        maxY = std::max(maxY, w.y + p.size / 2);
    }
    item.rect = {minX, minY, maxX - minX, maxY - minY};
    item.look = sprite.name;
    // The box is built from world positions, so the transform's rotation is already in it.
    item.rotation = 0;
    return true;
}

}  // namespace Platform

namespace Platform {

uint64_t ParticleEffect::AppearanceHash() const {
    uint64_t h = particles_.size();
    for (const Particle& p : particles_) {
        Vector2 at = WorldPosition(p);
        for (float f : {at.x, at.y, p.size, p.color.r, p.color.g, p.color.b, p.color.a})
            h = h * 1099511628211ull ^ std::bit_cast<uint32_t>(f);
    }
    return h;
}

}  // namespace Platform
