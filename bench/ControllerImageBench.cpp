// Compiling the controller image of a maximal document at generations 7 and 8: every source and destination of
// the name table on all eight levels, each level spread over eight frames, every device address below 64 in
// use, 250 salvos and a hundred route and crosspoint mappings. The same document opened from its KLW file is
// timed beside it as the yardstick. Reports the process's peak memory.

#include "compile/image/ControllerImage.h"
#include "epanels/EPanelTosk.h"
#include "framework/Prompt.h"
#include "framework/Text.h"
#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/Panel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace compile;
using namespace epanels;
using namespace fw;
using namespace model;
using namespace util;

namespace {

std::string Name(const char* prefix, int i)
{
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// numbering 0: every division numbers a source and a destination alike (no crosspoint entries needed);
// 1: each division numbers a source differently, so every destination needs entries; 2: destinations numbered
// differently per division, sources on one division only, so every destination is searched against every source
// and none needs entries (the slowest search).
std::unique_ptr<CDaventorDoc> MakeMaximal(float generation, int numbering)
{
    auto doc = std::make_unique<CDaventorDoc>();
    doc->OnNewDocument();
    doc->SetRouterVersion(generation);
    doc->SetAdvancedFrameWord(0);
    const int n = doc->GetNameTableSize();
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        CLevel* level = doc->GetLevel(l);
        level->m_name = Name("LEVEL", l);
        level->m_lcdLegend = level->m_name;
        level->m_enabled = 1;
        level->m_complex = 1;
    }
    for (int f = 0; f < 8; ++f) {
        CFrame* frame = doc->AddFrame();
        frame->m_linkAddress = f;
        frame->m_typeCode = 20;
        frame->m_name = Name("FRAME", f);
        frame->m_inputCount = frame->m_outputCount = 256;
        frame->m_divisionCount = 8;
        for (int j = 0; j < 8; ++j)
            frame->m_divisions[size_t(j)] = {1, n, 1, n, j, 'A' + j, 1, 256, 1, 256, 0, 0, 0};
    }
    doc->RebuildLevelFrameRefs();
    for (int i = 0; i < n; ++i) {
        CSource* s = doc->AddSource();
        s->m_name = Name("S", i);
        s->m_lcdLegend = s->m_name;
        CDestination* d = doc->AddDestination();
        d->m_name = Name("D", i);
        d->m_lcdLegend = d->m_name;
        for (int l = 0; l < 8; ++l) {
            s->m_levelEnable[size_t(l)] = d->m_levelEnable[size_t(l)] = 1;
            if (numbering != 2) d->m_routeBars[size_t(l)] = {uint16_t(1 + i % 7)};
            for (int k = 0; k < 8; ++k) {
                s->m_divisionInputs[size_t(l)][size_t(k)] =
                    numbering == 2 ? (k == i % 8 ? i % 250 + 1 : 0) : (i + (numbering == 1 ? k : 0)) % 250 + 1;
                d->m_divisionOutputs[size_t(l)][size_t(k)] = (i + (numbering == 2 ? k : 0)) % 250 + 1;
            }
        }
    }
    for (int t = 0; t < 3; ++t)
        doc->DataTables()[size_t(t)]->m_bytes.assign(256, uint8_t(t));
    for (int i = 0; i < 250; ++i) {
        CSalvo* salvo = doc->AddSalvo();
        salvo->m_name = Name("SALVO", i);
        for (int x = 0; x < 8; ++x)
            salvo->m_crosspoints.push_back(0x01u | uint32_t(x) << 8 | uint32_t(i % 200) << 16);
    }
    for (int i = 0; i < 100; ++i) {
        CXpt* route = doc->AddRouteMapping();
        route->m_level = 0xFF;
        route->m_destination = i * 7 % n;
        route->m_source = i * 13 % n;
        route->m_crosspoints = {0x00010101};
    }
    // Each crosspoint mapping left for the last phase writes a whole destination row of every source.
    for (int i = 0; i < 10; ++i) {
        CXpt* xpt = doc->AddCrosspointMapping();
        xpt->m_level = i % 8;
        xpt->m_destination = i * 11 % n;
        xpt->m_source = i * 3 % n;
        xpt->m_crosspoints = {0x00020201};
    }
    // One LCD panel asks for the mnemonic table; Brenik panels fill the other addresses.
    for (int a = 8; a < 64; ++a) {
        CPanel* p = doc->AddPanel();
        p->address = a;
        p->model = a == 8 ? "Tamsel" : "Brenik";
        p->name = Name("PANEL", a);
        p->frameUse = a == 8 && generation < 8.0f ? 26 : 3;
        for (int k = 0; k < 512; ++k) {
            p->keyType[size_t(k)] = 4;
            p->keyValue[size_t(k)] = k % n;
            p->keyLegend[size_t(k)] = Name("K", k);
        }
    }
    return doc;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Loading offers conversions of classic panels; the benchmark declines them without printing.
struct QuietPrompter : fw::Prompter
{
    fw::Answer Ask(const std::string&, fw::Buttons buttons, fw::Icon) override
    {
        return buttons == fw::Buttons::Ok ? fw::Answer::Ok : fw::Answer::No;
    }
};

struct ProfileFile
{
    ProfileFile()
    {
        fw::SetPrompter(&quiet);
        char tmpl[] = "/tmp/daventor-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        setenv("DAVENTOR_PROFILE", (dir / "Daventor.ini").c_str(), 1);
        setenv("DAVENTOR_SETTINGS", (dir / "settings.ini").c_str(), 1);
    }
    ~ProfileFile()
    {
        fw::SetPrompter(nullptr);
        std::filesystem::remove_all(dir);
    }
    QuietPrompter quiet;
    std::filesystem::path dir;
};

void BuildImageBench(benchmark::State& state)
{
    ProfileFile profile;
    const float generation = float(state.range(0));
    auto doc = MakeMaximal(generation, int(state.range(1)));
    std::vector<uint8_t> buffer;
    int result = 0;
    for (auto _ : state) {
        result = BuildImage(*doc, buffer, EPanelToskWriters());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["result"] = result;
    state.counters["peak_MB"] = PeakMegabytes();
}

void OpenKlwBench(benchmark::State& state)
{
    ProfileFile profile;
    auto doc = MakeMaximal(float(state.range(0)), int(state.range(1)));
    const std::vector<uint8_t> bytes = doc->StoreToBytes();
    const std::filesystem::path path = profile.dir / "Maximal.klw";
    fw::WriteBinaryFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    doc.reset();
    for (auto _ : state) {
        CDaventorDoc opened;
        benchmark::DoNotOptimize(opened.OnOpenDocument(path.string()));
    }
    state.counters["file_KB"] = double(bytes.size()) / 1024.0;
    state.counters["peak_MB"] = PeakMegabytes();
}

} // namespace

BENCHMARK(BuildImageBench)
    ->Args({7, 0})
    ->Args({7, 1})
    ->Args({7, 2})
    ->Args({8, 0})
    ->Args({8, 1})
    ->Args({8, 2})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(OpenKlwBench)->Args({7, 0})->Args({8, 0})->Unit(benchmark::kMillisecond);
