// Opening an E-series key page on a 100-key panel of a document at its largest, and moving from key to key, each
// stays well under 100 ms a step.

#include "epanels/EKeyPage.h"
#include "model/DaventorDoc.h"
#include "model/RoutingRecords.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace epanels;
using namespace fw;
using namespace model;

namespace {

constexpr int kNames = 2310;
constexpr int kKeys = 100;

// Eight levels, the most sources and destinations a generation-10 system holds, 250 salvos and a panel of each
// E type whose record says it has 100 keys, every one a source key.
struct LargestDocument
{
    LargestDocument()
    {
        for (int i = 0; i < CDaventorDoc::kLevelCount; ++i) {
            CLevel* level = doc.AddLevel();
            level->m_name = "LEVEL" + std::to_string(i);
            level->m_enabled = 1;
        }
        for (int i = 0; i < kNames; ++i) {
            doc.AddSource()->m_name = "SOURCE" + std::to_string(i);
            doc.AddDestination()->m_name = "DEST" + std::to_string(i);
        }
        for (int i = 0; i < 250; ++i)
            doc.AddSalvo()->m_name = "SALVO" + std::to_string(i);
    }
    CPanel* Panel(int type)
    {
        CPanel* panel = doc.AddPanel();
        panel->typeCode = type;
        panel->address = static_cast<int>(doc.Panels().size());
        panel->keyCount = kKeys;
        for (int k = 0; k < kKeys; ++k) {
            panel->keyType[static_cast<size_t>(k)] = 10;
            panel->keyValue[static_cast<size_t>(k)] = (k * 23) % kNames;
        }
        return panel;
    }
    CDaventorDoc doc;
};

void OpenPage(benchmark::State& state)
{
    LargestDocument largest;
    CPanel* panel = largest.Panel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        epanels::CEKeyPage page(&largest.doc, panel->typeCode);
        page.SetPanel(panel);
        page.Open();
        benchmark::DoNotOptimize(page.keyButtons.data());
    }
}

void SwitchKeys(benchmark::State& state)
{
    LargestDocument largest;
    CPanel* panel = largest.Panel(static_cast<int>(state.range(0)));
    epanels::CEKeyPage page(&largest.doc, panel->typeCode);
    page.SetPanel(panel);
    page.Open();
    int key = 0;
    for (auto _ : state) {
        page.OnKeySetFocus(key);
        key = (key + 1) % page.KeyLimit();
        benchmark::DoNotOptimize(page.list2512.texts.data());
    }
}

} // namespace

BENCHMARK(OpenPage)->Arg(24)->Arg(26)->Arg(28)->Arg(31)->Arg(32)->Arg(33)->Arg(34)->Arg(36)->Unit(
    benchmark::kMillisecond);
BENCHMARK(SwitchKeys)->Arg(24)->Arg(28)->Arg(31)->Arg(33)->Unit(benchmark::kMillisecond);
