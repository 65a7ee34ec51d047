// Loading and drawing a model of n x n quads (2 n^2 triangles) on the current
// GL implementation. Needs a display (DISPLAY or a private Xvfb).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/mesh.h"
#include "model3ds.h"
#include "support/hidden_gl_window.h"

namespace {

// A wavy n x n grid with texels and one smoothing group, in one material.
std::string writeGrid(int n) {
    // Builds (n + 1)² points spanning -5 to 5 in x and y. The height z is 0, 0.3 or 0.6 depending
    // on (x + y) % 3, and texels run from 0 to 1.
    model3ds::Scene scene;
    scene.addMaterial({"Grid", {0.2f, 0.2f, 0.2f}, {0.7f, 0.7f, 0.7f}, {1, 1, 1}, 0.3f});
    model3ds::MeshData grid;
    grid.name = "Grid";
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            const float fx = static_cast<float>(x) / n;
            const float fy = static_cast<float>(y) / n;
            grid.points.push_back({fx * 10 - 5, fy * 10 - 5, 0.3f * ((x + y) % 3)});
            grid.texels.push_back({fx, fy});
        }
    }
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // 16-bit indices hold only while (n + 1)² ≤ 65536; n = 100 uses 10201 points.
            const auto a = static_cast<uint16_t>(y * (n + 1) + x);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + n + 1);
            const auto d = static_cast<uint16_t>(c + 1);
            // Each quad becomes triangles a-b-d and a-d-c, both in smoothing group 1.
            grid.faces.push_back({a, b, d, "Grid", 1});
            grid.faces.push_back({a, d, c, "Grid", 1});
        }
    }
    scene.addMesh(grid);
    const std::string file =
        std::filesystem::temp_directory_path() / ("ostrel-bench-grid-" + std::to_string(n) + ".3ds");
    scene.save(file);
    return file;
}

// The file is written once outside the timed loop, so each iteration times only constructing a
// Mesh from it.
void loadGrid(benchmark::State& state) {
    HiddenGlWindow gl("mesh bench", 640, 480);
    if (!gl.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string file = writeGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Mesh mesh(file.c_str(), "/tmp", 0, false);
        benchmark::DoNotOptimize(mesh.getFaceCount());
    }
    // 2n² triangles: 2048 for n = 32, 20000 for n = 100.
    state.counters["triangles"] = 2.0 * state.range(0) * state.range(0);
    std::filesystem::remove(file);
}

void drawGrid(benchmark::State& state) {
    HiddenGlWindow gl("mesh bench", 640, 480);
    if (!gl.ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    const std::string file = writeGrid(static_cast<int>(state.range(0)));
    Mesh mesh(file.c_str(), "/tmp", 0, false);
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The box -6 to 6 on every axis holds the whole grid, which spans -5 to 5 with heights up to
    // 0.6.
    glOrtho(-6, 6, -6, 6, -6, 6);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mesh.draw(Color(1.0f, 1.0f, 1.0f));
        // Waiting for the GL to finish makes each iteration include the drawing itself, not just
        // the queuing of commands.
        glFinish();
    }
    state.counters["triangles"] = 2.0 * state.range(0) * state.range(0);
    std::filesystem::remove(file);
}

}  // namespace

// Argument n: the grid has 2 n^2 triangles (32 -> 2048, 100 -> 20000).
BENCHMARK(loadGrid)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(drawGrid)->Arg(32)->Arg(100)->Unit(benchmark::kMillisecond);
