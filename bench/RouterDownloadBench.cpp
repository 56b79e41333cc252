// Block download of a maximal image to the simulated router card over loopback: payload bytes per second and
// the share of the bytes on the wire that is payload.
#include "link/controller/ScInterface.h"
#include "link/download/RouterMemoryDownload.h"
#include "sim/RouterCardSim.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace links;

static void BM_BlockDownloadMaximalImage(benchmark::State& state)
{
    sim::RouterCardSim card;
    if (!card.Listen()) {
        state.SkipWithError("no loopback listener");
        return;
    }
    CScInterface link;
    if (!link.ConnectToTargets(false, "127.0.0.1", "", card.Port())) {
        state.SkipWithError("no connection");
        return;
    }
    constexpr uint32_t kLength = 126000;
    std::vector<uint8_t> image(kLength);
    for (uint32_t i = 0; i < kLength; ++i)
        image[i] = static_cast<uint8_t>(i * 7 + (i >> 11));
    RouterLinkWaits waits;
    waits.verifyDelay = 0;

    uint64_t wire = 0;
    for (auto _ : state) {
        const uint64_t before = card.BytesReceived();
        CRouterMemoryDownload download(waits);
        if (download.Download(&link, image.data(), kLength) != 1) {
            state.SkipWithError("download failed");
            return;
        }
        wire += card.BytesReceived() - before;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kLength);
    state.counters["payload_per_wire_byte"] =
        static_cast<double>(kLength) * static_cast<double>(state.iterations()) / static_cast<double>(wire);
}
BENCHMARK(BM_BlockDownloadMaximalImage)->Unit(benchmark::kMillisecond)->UseRealTime();
