// Compressed Tosk against deflate at level 9 on a full-size name table: 8 levels, 2310 destinations and 2310
// sources, each with a name, a legend and its numbers on every level.

#include "compile/tosk/ECompressor.h"
#include "util/tosk/ToskObject.h"
#include "util/tosk/ToskTextBuffer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

using namespace compile;
using namespace fw;
using namespace util;

namespace {

// Adds a list object holding count entries indexed from 1. Each entry has a name, a legend and
// eight level numbers. For prefix "CAMERA" and i = 1234 this gives the name "CAMERA 1234" and the
// legend "CAM234". Level 3 gets (1233 % 576) + 1 + 14 = 96.
void AddNames(CToskObject& root, const char* list, const char* item, const char* prefix, const char* nameKey,
              const char* legendKey, const char* levelsKey, int count)
{
    CToskObject* known = root.AddObject(list);
    for (int i = 1; i <= count; ++i) {
        CToskObject* entry = known->AddIndexedObject(item, i);
        entry->AddTextAttribute(nameKey, std::string(prefix) + " " + std::to_string(i));
        // The legend takes exactly the first three characters of prefix, so prefix must hold at
        // least three.
        std::string legend(prefix, 3);
        legend += std::to_string(i % 1000);
        entry->AddTextAttribute(legendKey, legend);
        CToskObject* levels = entry->AddObject(levelsKey);
        for (int level = 1; level <= 8; ++level) {
            std::string key = "i";
            key += std::to_string(level);
            levels->AddIntAttribute(std::move(key), (i - 1) % 576 + 1 + (level - 1) * 7);
        }
    }
}

// The text is built once by the static initializer, and every later call returns the same buffer.
const CToskTextBuffer& NameTableText()
{
    static const std::unique_ptr<CToskTextBuffer> text = [] {
        CToskObject root;
        root.SetName("Configsettings()");
        root.AddTextAttribute("fromDaventor", "1.0.35");
        root.AddIntAttribute("numDestinations", 2310);
        root.AddIntAttribute("numSources", 2310);
        root.AddIntAttribute("numLevels", 8);
        root.AddIntAttribute("defLevelInputNumbersZero", 1);
        CToskObject* levels = root.AddObject("KnownLevels");
        const char* names[] = {"VIDEO", "AUDIO1", "AUDIO2", "TC", "DATA", "AES A", "AES B", "MADI"};
        for (int i = 1; i <= 8; ++i)
            levels->AddIndexedObject("Level", i)->AddTextAttribute("lN", names[i - 1]);
        AddNames(root, "KnownDestinations", "Dst", "MON", "dN", "dLeg", "dLev", 2310);
        AddNames(root, "KnownSources", "Src", "CAMERA", "sN", "sLeg", "sLev", 2310);
        auto buffer = std::make_unique<CToskTextBuffer>();
        // Writing from indent 0 produces the whole text that all three benchmarks compress.
        root.Write(*buffer, 0);
        return buffer;
    }();
    return *text;
}

void BM_ToskCompress(benchmark::State& state)
{
    // The text is fetched before the loop, so only compression is timed.
    const std::string& text = NameTableText().GetText();
    ECompressor compressor;
    // The output buffer is sized once at kOutputRoom and reused by every iteration.
    std::vector<uint8_t> out(ECompressor::kOutputRoom);
    int length = 0;
    for (auto _ : state) {
        length = compressor.Compress(out.data(), static_cast<int>(out.size()),
                                     reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // The ratio uses the length from the last iteration, since all iterations compress the same
    // text.
    state.counters["ratio"] = static_cast<double>(text.size()) / length;
    state.counters["text_bytes"] = static_cast<double>(text.size());
}

// What the exporters run: compression and the verifying decompression.
void BM_ToskCompressVerified(benchmark::State& state)
{
    const CToskTextBuffer& text = NameTableText();
    ECompressor compressor;
    std::vector<uint8_t> out(ECompressor::kOutputRoom);
    int length = 0;
    for (auto _ : state) {
        // This call also covers the decompression that checks the result, so it costs more than
        // BM_ToskCompress.
        length = compressor.CompressVerified(&text, out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(length);
    }
    // Only the last iteration's length is checked, after timing is over.
    if (length <= 0) state.SkipWithError("compression failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.GetText().size()));
    state.counters["ratio"] = static_cast<double>(text.GetText().size()) / length;
}

void BM_Deflate9(benchmark::State& state)
{
    const std::string& text = NameTableText().GetText();
    // compressBound gives the worst-case output size, so compress2 always has room.
    std::vector<Bytef> out(compressBound(static_cast<uLong>(text.size())));
    uLongf length = 0;
    for (auto _ : state) {
        // The length is reset every time, because compress2 overwrites it with the compressed
        // size.
        length = static_cast<uLongf>(out.size());
        const int result = compress2(out.data(), &length, reinterpret_cast<const Bytef*>(text.data()),
                                     static_cast<uLong>(text.size()), 9);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // This is the deflate ratio, for comparison with the ratio reported for Tosk.
    state.counters["ratio"] = static_cast<double>(text.size()) / static_cast<double>(length);
}

} // namespace

// All three run on the same text, so their ratios and throughputs can be compared directly.
BENCHMARK(BM_ToskCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToskCompressVerified)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deflate9)->Unit(benchmark::kMillisecond);
