// Loading and checking the world picture, as the main window does once at
// start-up: read the file, decode its 4-bit rows, count its census.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "map/WorldMap.h"

namespace {

#ifndef FARLO_DATA_DIR
#define FARLO_DATA_DIR "data"
#endif

void BM_LoadAndCheckWorldMap(benchmark::State& state) {
  const std::filesystem::path folder = std::filesystem::path(FARLO_DATA_DIR) / "Maps";
  for (auto _ : state) {
    farlo::CWorldMap map;
    if (map.Load(folder) != 0) {
      state.SkipWithError("the world picture did not load");
      break;
    }
    benchmark::DoNotOptimize(map.Pixel(0, 0));
  }
}
BENCHMARK(BM_LoadAndCheckWorldMap)->Unit(benchmark::kMillisecond);

}  // namespace
