// Loading the demo's pictures (a 1024 x 512 JPEG, a 512 x 256 PNG) with each
// TextureFilter on the current GL implementation. Run from the repository root (it reads data/);
// needs a display (DISPLAY or a private Xvfb).
#include <GL/gl.h>
#include <IL/il.h>
#include <IL/ilu.h>
#include <benchmark/benchmark.h>

#include "support/hidden_gl_window.h"
#include "texture/texture.h"

namespace {

constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

// A context with DevIL set up the way the Graphics constructor leaves it
// (pictures bottom row first), without the rest of the module.
class GlWindow : public HiddenGlWindow {
public:
    GlWindow() : HiddenGlWindow("texture bench", WIDTH, HEIGHT) {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
        iluInit();
    }
};

GlWindow& glWindow() {
    static GlWindow instance;
    return instance;
}

void loadPicture(benchmark::State& state, const char* file) {
    if (!glWindow().ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const int filter = static_cast<int>(state.range(0));
    for (auto _ : state) {
        try {
            const Texture texture(file, filter);
            glFinish();
        } catch (int) {
            state.SkipWithError("picture not loaded: run from the repository root after data/ is made");
            return;
        }
    }
    state.SetLabel(Texture(file, filter).getFilterName());
}

void BM_LoadJpeg(benchmark::State& state) { loadPicture(state, "data/sky.jpg"); }
BENCHMARK(BM_LoadJpeg)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

void BM_LoadPng(benchmark::State& state) { loadPicture(state, "data/birds.png"); }
BENCHMARK(BM_LoadPng)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
