// Unpacking setup packages as a controller sends them back: a few bytes whose header claims some 50 MB, refused,
// and whole packages of growing size inflated. Reports the time and the peak of the heap one unpack holds (what
// the program itself allocates; zlib's own state of some 40 KB is not counted).

#include "controller/SetupFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

using namespace controller;

namespace {

std::atomic<size_t> g_live{0};
std::atomic<size_t> g_peak{0};

void Taken(void* block)
{
    const size_t live = g_live += malloc_usable_size(block);
    size_t peak = g_peak;
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
}

// The peak of the heap above what was live when `body` began, in KiB.
template <typename F> double PeakKib(F&& body)
{
    const size_t before = g_live;
    g_peak = before;
    body();
    return static_cast<double>(g_peak - before) / 1024.0;
}

} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block) throw std::bad_alloc();
    Taken(block);
    return block;
}

void operator delete(void* block) noexcept
{
    if (!block) return;
    g_live -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

// The bytes of the report: a 32-bit length of 52,887,555 and one byte of a zlib stream.
const std::vector<uint8_t> kClaimingMuch = {0x03, 0x00, 0x27, 0x03, 0x00};

void BM_RefuseSmallPackageClaimingMuch(benchmark::State& state)
{
    const std::filesystem::path parent = std::filesystem::temp_directory_path() / "daventor-bench-unpack";
    std::filesystem::create_directories(parent);
    double peak = 0;
    for (auto _ : state) {
        int code = CSetupFiles::kOk;
        peak = std::max(peak, PeakKib([&] {
                            CSetupFiles files;
                            files.Attach(kClaimingMuch.data(), static_cast<int>(kClaimingMuch.size()));
                            code = files.UnpackToDirectory(parent.string());
                        }));
        if (code != CSetupFiles::kDecompressFailed) state.SkipWithError("the package was not refused as broken");
    }
    state.counters["peak_KiB"] = peak;
    std::filesystem::remove_all(parent);
}
BENCHMARK(BM_RefuseSmallPackageClaimingMuch)->Unit(benchmark::kMicrosecond);

// A plain package of `size` bytes of setup-like text, compressed as a controller sends it; `same` repeats one line,
// which compresses far better than setup text does.
std::vector<uint8_t> Compressed(size_t size, bool same = false)
{
    std::vector<uint8_t> plain;
    plain.reserve(size);
    for (unsigned i = 0; plain.size() < size; ++i) {
        const unsigned n = same ? 1 : i;
        const std::string line =
            "Destination" + std::to_string(n) + "=MON " + std::to_string(n * 7919u % 2311u) + ",1,0\r\n";
        plain.insert(plain.end(), line.begin(), line.end());
    }
    plain.resize(size);
    if (!CompressBuffer(plain)) std::abort();
    return plain;
}

// Arguments: the plain size, and 1 for one line repeated.
void BM_InflatePackage(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    const std::vector<uint8_t> compressed = Compressed(size, state.range(1) != 0);
    double peak = 0;
    for (auto _ : state) {
        std::vector<uint8_t> buffer = compressed;
        peak = std::max(peak, PeakKib([&] {
                            if (!DecompressBuffer(buffer)) state.SkipWithError("the package did not inflate");
                        }));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
    state.counters["peak_per_plain"] = peak * 1024.0 / static_cast<double>(size);
    state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(compressed.size());
}
BENCHMARK(BM_InflatePackage)
    ->Args({64 << 10, 0})
    ->Args({1 << 20, 0})
    ->Args({16 << 20, 0})
    ->Args({16 << 20, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
