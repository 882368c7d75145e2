// A small particle system for one-off effects. Each emitter releases a burst of particles when the
// system starts (and optionally a stream for a while); particles are camera-facing quads that move
// in world space under their velocity, gravity and drag, spin, follow a size curve and blend from
// a start to an end colour over their lifetime. Once every emitter is spent and every particle has
// died the system destroys its object, so an effect plays once and removes itself.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Material.h"
#include "engine/Renderer.h"

namespace engine {

// A value over a particle's life, linear between its start, middle and end.
struct LifeCurve {
    float start = 1, middle = 1, end = 1;
    float Evaluate(float t) const;
};

struct ParticleEmitter {
    int burst = 10;           // particles released when the system starts
    float rate = 0;           // particles per second after the burst...
    float duration = 0;       // ...for this many seconds
    float startDelay = 0;     // seconds before the burst
    Vector2 lifetime{1, 1};   // seconds, a random value in the range
    Vector3 velocity{0, 1, 0};
    float velocitySpread = 0;  // adds a random vector of at most this length
    Vector3 origin{0, 0, 0};   // where particles start, relative to the object's position...
    float spawnRadius = 0;     // ...anywhere in a ball of this radius around it
    Vector3 gravity{0, 0, 0};  // acceleration, world units per second squared
    float drag = 0;            // fraction of the velocity lost per second
    bool stopAtGround = false;  // particles that reach the ground plane (y = 0) come to rest on it
    Vector2 size{0.2f, 0.2f};  // world units, a random value in the range
    LifeCurve sizeOverLife;
    Vector2 spin{0, 0};  // degrees per second, a random value in the range
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    std::vector<const Picture*> pictures;  // each particle shows one of them, chosen at random
    Material material;                     // render queue and tint; its picture is not used
};

class ParticleSystem : public Renderer {
public:
    std::vector<ParticleEmitter> emitters;
    bool destroyWhenDone = true;
    // Effects draw their own random numbers, so playing one never shifts the game's random sequence.
    std::uint64_t seed;

    ParticleSystem();

    void Start() override;
    void Update() override;
    void CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const override;

    int aliveCount() const { return static_cast<int>(_particles.size()); }
    // Every emitter has released all it will and no particle is left.
    bool finished() const;
    // Advances the simulation by dt seconds (Update calls it with the frame delta).
    void Simulate(float dt);

private:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float angle = 0;
        float spin = 0;
        const Picture* picture = nullptr;
        std::size_t emitter = 0;
    };
    struct EmitterState {
        float time = 0;
        float owed = 0;  // fractional particles of the stream not yet released
        bool burstDone = false;
    };

    void Emit(std::size_t emitter, int count);
    float RandomRange(Vector2 range);
    float Random01();

    std::vector<Particle> _particles;
    std::vector<EmitterState> _states;
    std::uint64_t _state = 0;
    bool _playing = false;
};

}  // namespace engine
