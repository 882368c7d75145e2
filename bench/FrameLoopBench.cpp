// Cost of one frame of the scene graph: objects each with one updating component.
#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {
// Each object carries a small transform write per frame, scaled by the frame's delta time. The
// tree is built once outside the timed loop, and the clock is set before each step because Update
// reads it.
class Spinner : public engine::Component {
public:
    void Update() override {
        auto p = transform().localPosition();
        transform().SetLocalPosition({p.x + engine::Time::deltaTime(), p.y, p.z});
    }
};

void BM_FrameLoop(benchmark::State& state) {
    engine::World world;
    auto* root = engine::GameObject::Create("Root");
    for (int i = 0; i < state.range(0); ++i)
        engine::GameObject::Create("Item", &root->transform())->AddComponent<Spinner>();
    for (auto _ : state) {
        engine::Time::BeginFrame(1.0f / 60.0f);
        world.Step();
    }
    // Counts object updates: 100 frames of 1,000 objects are 100,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
