// Reading a large script, and extracting a large package against a plain copy of the same
// bytes (the baseline for the extraction throughput): into a new folder as the player does,
// and over the files of the run before.
#include "script/effects.h"
#include "script/script_processor.h"
#include "support/temp_folder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

std::string largeScript()
{
    std::vector<ScriptSprite> sprites(200);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        sprites[i].name = "Sprite " + std::to_string(i);
        sprites[i].image = "C:\\pictures\\sprite" + std::to_string(i) + ".png";
        sprites[i].paths.resize(5);
        for (ScriptPath& path : sprites[i].paths) {
            path.name = "Path";
            path.points.resize(50);
            for (ScriptPoint& point : path.points) {
                point.x = static_cast<float>(i);
                addEffect(5, 500, point.effects, "");
                addEffect(15, 0, point.effects, "S:4:32:32:2:100:0");
            }
        }
    }
    return ScriptProcessor().formatSpriteScript(sprites, "Big", "none");
}

void BM_ReadLargeScript(benchmark::State& state)
{
    const std::string text = largeScript();
    for (auto _ : state) {
        ScriptProcessor p;
        p.inputScriptText(text);
        benchmark::DoNotOptimize(p.sprites.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLargeScript)->Unit(benchmark::kMillisecond);

// A package of 20 media files of 2 MB random bytes each.
struct LargePackage {
    TempFolder folder;
    fs::path file = folder / "show.scr";
    std::size_t mediaBytes = 0;
    LargePackage()
    {
        std::mt19937 random(7);
        std::vector<std::string> sources, names;
        for (int i = 0; i < 20; ++i) {
            std::string bytes(2 << 20, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            const fs::path media = folder / ("m" + std::to_string(i) + ".jpg");
            testing_support::writeFile(media, bytes);
            sources.push_back(media.string());
            names.push_back("brelquarnscrtemp_m" + std::to_string(i) + ".jpg");
            mediaBytes += bytes.size();
        }
        testing_support::writeFile(file, "\r\n[scrScript]&n&m&0&0&0&0&");
        ScriptProcessor::appendImages(file, sources, names, kRecordMarker, kUnusedEndMarker);
    }
};

LargePackage& package()
{
    static LargePackage instance;
    return instance;
}

// As the player does it: into a new, empty folder each time. The folder of the last run is
// removed outside the measured time, as is the copy of the baseline.
void BM_ExtractLargePackage(benchmark::State& state)
{
    LargePackage& p = package();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<TempFolder>();
        state.ResumeTiming();
        ScriptProcessor::extractPackage(p.file, target->path());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(p.file)));
}
BENCHMARK(BM_ExtractLargePackage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopyOfThePackage(benchmark::State& state)
{
    LargePackage& p = package();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<TempFolder>();
        state.ResumeTiming();
        fs::copy_file(p.file, *target / "copy.scr");
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(p.file)));
}
BENCHMARK(BM_PlainCopyOfThePackage)->Unit(benchmark::kMillisecond)->UseRealTime();

// Over the files of the run before, replaced in place.
void BM_ExtractLargePackageOverItsFiles(benchmark::State& state)
{
    LargePackage& p = package();
    TempFolder target;
    for (auto _ : state)
        ScriptProcessor::extractPackage(p.file, target.path());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(p.file)));
}
BENCHMARK(BM_ExtractLargePackageOverItsFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopyOfThePackageOverItsCopy(benchmark::State& state)
{
    LargePackage& p = package();
    TempFolder target;
    for (auto _ : state)
        fs::copy_file(p.file, target / "copy.scr", fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(p.file)));
}
BENCHMARK(BM_PlainCopyOfThePackageOverItsCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
