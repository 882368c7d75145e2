/*
 * Runs an effect's particles from release to removal and turns the living ones into quads facing
 * the camera. Start makes one state per emitter, so no emitter may be added after it, and its
 * Simulate(0) releases undelayed bursts at once. Each Update then moves the particles, drops the
 * dead and lets Emit add new ones. CollectQuads only reads the result; its quads point at the
 * emitters' materials, which must stay in place while the quads are used.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {
namespace {
std::uint64_t g_systemsMade = 0;

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

float LifeCurve::Evaluate(float t) const {
    // Each half of the life is stretched to 0..1. With start 0, middle 1 and end 0.5, t = 0.25
    // gives 0.5 and t = 0.75 gives 0.75.
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? start + (middle - start) * (t * 2) : middle + (end - middle) * (t * 2 - 1);
}

// The multiplier is odd, so different counts give different seeds modulo 2^64. Start reads the
// seed, so a caller can replace it until then.
ParticleSystem::ParticleSystem() : seed(0x9E3779B97F4A7C15ull * ++g_systemsMade) {}

float ParticleSystem::Random01() {
    // xorshift64*: small, fast and good enough for where a spark flies.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1.
    return static_cast<float>((_state * 2685821657736338717ull) >> 40) / static_cast<float>(1 << 24);
}

float ParticleSystem::RandomRange(Vector2 range) { return range.x + (range.y - range.x) * Random01(); }

void ParticleSystem::Start() {
    // A state of 0 would stay 0 through every shift and multiply, so seed 0 becomes 1.
    _state = seed ? seed : 1;
    _states.assign(emitters.size(), {});
    _playing = true;
    Simulate(0);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

bool ParticleSystem::finished() const {
    if (!_playing || !_particles.empty()) return false;
    for (std::size_t i = 0; i < emitters.size(); ++i)
        if (!_states[i].burstDone || _states[i].time < emitters[i].startDelay + emitters[i].duration) return false;
    return true;
}

void ParticleSystem::Emit(std::size_t emitter, int count) {
    const ParticleEmitter& e = emitters[emitter];
    Vector3 origin = transform().position() + e.origin;
    auto randomInBall = [this](float radius) {
        // Rejection sampling keeps the points uniform in the ball.
        for (;;) {
            Vector3 p{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
            if (Vector3::Dot(p, p) <= 1) return p * radius;
        }
    };
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.emitter = emitter;
        p.position = origin + randomInBall(e.spawnRadius);
        p.velocity = e.velocity + randomInBall(e.velocitySpread);
        // The lower bound keeps CollectQuads from dividing by a lifetime of zero.
        p.lifetime = std::max(0.01f, RandomRange(e.lifetime));
        p.size = RandomRange(e.size);
        p.spin = RandomRange(e.spin);
        p.angle = Random01() * 360.0f;
        // The clamp keeps the index inside the list whatever the rounding. Without pictures the
        // pointer stays null and the quad gets no texture.
        if (!e.pictures.empty())
            p.picture = e.pictures[std::min(e.pictures.size() - 1,
                                            static_cast<std::size_t>(Random01() * static_cast<float>(e.pictures.size())))];
        _particles.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!_playing) return;
    for (Particle& p : _particles) {
        const ParticleEmitter& e = emitters[p.emitter];
        p.age += dt;
        p.velocity += e.gravity * dt;
        // The floor of 0 keeps a long step from reversing the motion: drag 2 over 0.6 seconds
        // would otherwise give a factor of -0.2.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - e.drag * dt);
        p.position += p.velocity * dt;
        if (e.stopAtGround && p.position.y < 0) {
            p.position.y = 0;
            p.velocity = {};
            p.spin = 0;
        }
        p.angle += p.spin * dt;
    }
    // Removing before emitting leaves age below lifetime for the particles that get drawn, and new
    // ones start at age 0.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    for (std::size_t i = 0; i < emitters.size(); ++i) {
        const ParticleEmitter& e = emitters[i];
        EmitterState& s = _states[i];
        s.time += dt;
        if (s.time < e.startDelay) continue;
        if (!s.burstDone) {
            s.burstDone = true;
            Emit(i, e.burst);
        }
        // The part of this step that lies inside the streaming window. With delay 0.5, duration 1
        // and a step from 0.45 to 0.55 it is 0.05 seconds; at rate 30 that owes 1.5 particles, so
        // one is released and 0.5 carries over.
        float streaming = std::min(s.time, e.startDelay + e.duration) - std::max(s.time - dt, e.startDelay);
        if (e.rate > 0 && streaming > 0) {
            s.owed += e.rate * streaming;
            int whole = static_cast<int>(s.owed);
            s.owed -= static_cast<float>(whole);
            Emit(i, whole);
        }
    }
    if (destroyWhenDone && finished()) World::Destroy(&gameObject());
}

void ParticleSystem::CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const {
    Vector3 right = camera.transform().right();
    Vector3 up = camera.transform().up();
    for (const Particle& p : _particles) {
        const ParticleEmitter& e = emitters[p.emitter];
        float t = p.age / p.lifetime;
        float half = p.size * e.sizeOverLife.Evaluate(t) * 0.5f;
        float radians = p.angle * kDegToRad;
        // Half edges of the quad, turned by the particle's angle within the camera's plane.
        Vector3 ax = (right * std::cos(radians) + up * std::sin(radians)) * half;
        Vector3 ay = (up * std::cos(radians) - right * std::sin(radians)) * half;
        WorldQuad quad;
        // Bottom-left, bottom-right, top-left, top-right before turning, matching the order of the
        // cells below.
        quad.corners = {p.position - ax - ay, p.position + ax - ay, p.position - ax + ay, p.position + ax + ay};
        const Vector2 cell[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) quad.uv[i] = p.picture ? p.picture->MapUV(cell[i]) : cell[i];
        quad.color = Multiply(Lerp(e.startColor, e.endColor, t), e.material.color);
        quad.texture = p.picture ? p.picture->page : nullptr;
        quad.material = &e.material;
        quad.renderQueue = e.material.renderQueue;
        quad.pivot = p.position;
        out.push_back(quad);
    }
}

}  // namespace engine
