// One demo frame of physics: the container turned by half a degree and one
// step of the world with three coins tumbling inside it. The scene is run in
// for a while first so that the coins are in contact, as they are in the demo.
#include <benchmark/benchmark.h>

#include "coin_scene.h"

namespace {

void turningContainerStep(benchmark::State& state) {
    CoinScene scene;
    for (int frame = 0; frame < int(state.range(0)); ++frame) {
        scene.turnAndStep();
    }
    for (auto _ : state) {
        scene.turnAndStep();
    }
}

void restingCoinsStep(benchmark::State& state) {
    CoinScene scene;
    for (int frame = 0; frame < 600; ++frame) {
        scene.physics.update(1.0f / 60.0f);
    }
    for (auto _ : state) {
        scene.physics.update(1.0f / 60.0f);
    }
}

}  // namespace

// Argument: frames run before measuring (0 = coins still falling).
BENCHMARK(turningContainerStep)->Arg(0)->Arg(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(restingCoinsStep)->Unit(benchmark::kMicrosecond);
