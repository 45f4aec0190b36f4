// One frame of a show of 1,000 image sprites with trails, as the renderer steps it:
// each iteration is one frame of every sprite; 1,000 iterations are 1,000 frames.

#include "player/runtime/camera.h"
#include "player/runtime/sprite.h"
#include "script/effects.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSprites = 1000;
constexpr int kFrames = 1000;

struct Show {
    Camera camera = showCamera();
    std::vector<ScriptSprite> scripts;
    std::vector<Sprite> sprites;

    Show()
    {
        std::srand(42);
        Sprite scratch;
        scratch.setCamera(&camera);
        scripts.resize(kSprites);
        for (int i = 0; i < kSprites; ++i) {
            ScriptSprite& script = scripts[static_cast<std::size_t>(i)];
            script.speed = 2 + i % 7;
            script.width = 64;
            script.height = 64;
            ScriptPath path;
            // A 50-position trail, a sheet animation, a fade and a random corner: a busy sprite.
            const char* tables[] = {"(29,S:50:4:1:0)(15,S:4:64:64:2:320:0:inf)(18,S:<1.1>-<2.4><-1>)",
                                    "(12,1024)(13,768)(6,5)", "(2,200)(26,16744448)", "(16,200)(9,1)(17,1)"};
            const float xs[] = {100, 900, 700, 200};
            const float ys[] = {100, 150, 650, 600};
            for (int p = 0; p < 4; ++p) {
                ScriptPoint point;
                const auto w = scratch.screenToWorld(xs[p] + i % 50, ys[p] + i % 30, 0);
                point.x = w->x;
                point.y = w->y;
                point.z = w->z;
                point.effects = parseEffects(extractParenGroups(tables[p]));
                path.points.push_back(point);
            }
            script.paths.push_back(path);
        }
        for (ScriptSprite& script : scripts) {
            Sprite s;
            s.setScriptSprite(&script);
            s.setCamera(&camera);
            s.setImageName("ball.png");
            const ScriptPoint& first = script.paths[0].points[0];
            s.setPosition(first.x, first.y, first.z);
            s.setPixelSize(64, 64);
            sprites.push_back(s);
        }
    }
};

// The sprite's own per-frame work: the update (path, effects, fades, animation), its world
// matrix and the trail sample, plus the two hand-overs.
void BM_FrameUpdate(benchmark::State& state)
{
    Show show;
    int sounds = 0;
    for (auto _ : state) {
        for (Sprite& s : show.sprites) {
            const Rgb delta = s.takeAmbientDelta();
            benchmark::DoNotOptimize(delta);
            benchmark::DoNotOptimize(s.computeWorldMatrix(true));
            s.sampleTrail();
            sounds += s.takePendingSound() >= 0;
        }
    }
    benchmark::DoNotOptimize(sounds);
    state.counters["ns_per_sprite"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSprites,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["trail"] = static_cast<double>(show.sprites.front().trail.size());
}
BENCHMARK(BM_FrameUpdate)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

// The same with what the renderer also asks for a sprite with a trail: the cell's texture
// coordinates and one matrix per trail ghost.
void BM_FrameUpdateWithGhosts(benchmark::State& state)
{
    Show show;
    Quad quad = unitQuad();
    float ghostAlphas = 0;
    for (auto _ : state) {
        for (Sprite& s : show.sprites) {
            benchmark::DoNotOptimize(s.takeAmbientDelta());
            if (s.visible) {
                s.writeFrameTexCoords(quad);
                for (std::size_t k = 0; k < s.trail.size(); ++k) {
                    const d3dx::Vector3& p = s.trail[k];
                    benchmark::DoNotOptimize(s.matrixAt(false, p.x, p.y, p.z));
                    ghostAlphas += s.trailGhostAlpha(k);
                }
            }
            s.writeFrameTexCoords(quad);
            benchmark::DoNotOptimize(s.computeWorldMatrix(true));
            s.sampleTrail();
            benchmark::DoNotOptimize(s.takePendingSound());
        }
    }
    benchmark::DoNotOptimize(ghostAlphas);
    state.counters["ns_per_sprite"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kSprites,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdateWithGhosts)->Iterations(kFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
