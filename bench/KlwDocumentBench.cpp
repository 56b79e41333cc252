// Opening and saving a maximal configuration document: 2310 sources and destinations on every level, 1024
// physical inputs and 250 salvos. Reports throughput of the file bytes and the process's peak memory.

#include "model/DaventorDoc.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace fw;
using namespace model;

namespace {

std::string Name(const char* prefix, int i)
{
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

// Fills the document with everything the file can hold. The KLW version is set first. Then it adds
// kLevelCount levels, kMinDataTables tables of 256 bytes each, every input slot and kMaxNames
// sources and destinations. Each text differs by index, so no two records carry the same strings.
void FillMaximal(CDaventorDoc& doc)
{
    doc.SetKlwVersion(53);
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        CLevel* level = doc.AddLevel();
        level->m_name = Name("LEVEL", l);
        level->m_enabled = 1;
    }
    for (int t = 0; t < CDaventorDoc::kMinDataTables; ++t)
        doc.AddDataTable()->m_bytes.assign(256, static_cast<uint8_t>(t));
    // The inputs are cleared before each slot from 0 to kInputSlots - 1 is created in turn.
    doc.ResetInputs();
    for (int i = 0; i < CDaventorDoc::kInputSlots; ++i) {
        CInput* input = doc.CreateInputAt(i);
        input->m_number = i;
        for (auto& n : input->m_levelNames)
            n = Name("IN", i);
    }
    for (int i = 0; i < CDaventorDoc::kMaxNames; ++i) {
        CSource* s = doc.AddSource();
        s->m_name = Name("S", i);
        // Every legend carries a line break, so source 7 gets "SRC\r\n7" in both its printed and
        // its LCD legend.
        s->m_printedLegend = Name("SRC\r\n", i);
        s->m_lcdLegend = s->m_printedLegend;
        s->m_description = Name("Source number ", i);
        CDestination* d = doc.AddDestination();
        d->m_name = Name("D", i);
        d->m_printedLegend = Name("DST\r\n", i);
        d->m_lcdLegend = d->m_printedLegend;
        d->m_description = Name("Destination number ", i);
        d->m_controllerDefinition = "1,2,3,4";
        for (int l = 0; l < 8; ++l) {
            s->m_levelEnable[static_cast<size_t>(l)] = 1;
            d->m_levelEnable[static_cast<size_t>(l)] = 1;
            d->m_routeBars[static_cast<size_t>(l)] = {static_cast<uint16_t>(i), 1, 2};
            for (int div = 0; div < 8; ++div) {
                // Numbers wrap at 2048. For example, i = 2047 and div = 3 give 2050 % 2048 = 2.
                s->m_divisionInputs[static_cast<size_t>(l)][static_cast<size_t>(div)] = (i + div) % 2048;
                d->m_divisionOutputs[static_cast<size_t>(l)][static_cast<size_t>(div)] = (i + div) % 2048;
            }
        }
    }
    for (int i = 0; i < 250; ++i) {
        CSalvo* salvo = doc.AddSalvo();
        salvo->m_name = Name("SALVO", i);
        salvo->m_description = "A salvo of sixty-four crosspoints";
        // Each crosspoint packs 0xFF in the low byte, x in bits 8 to 15 and the salvo index from
        // bit 16. Salvo 3, crosspoint 5 gives 0x000305FF.
        for (int x = 0; x < 64; ++x)
            salvo->m_crosspoints.push_back(static_cast<uint32_t>(0xFF | (x << 8) | (i << 16)));
    }
}

std::filesystem::path TempPath(const char* name)
{
    // The process id in the name keeps two runs at once from writing the same file.
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
}

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MiB.
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_SaveMaximalDocument(benchmark::State& state)
{
    CDaventorDoc doc;
    FillMaximal(doc);
    const auto path = TempPath("save.klw");
    for (auto _ : state) {
        // Every iteration overwrites the same file. A failed save marks the run as failed.
        if (!doc.SaveToPath(path.string())) state.SkipWithError("save failed");
    }
    // Throughput is the iteration count times the saved size. For example, 100 saves of a 4 MiB
    // file count 400 MiB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    state.counters["file_KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    ReportPeakMemory(state);
    // The file is removed only after both counters have read its size.
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveMaximalDocument)->Unit(benchmark::kMillisecond);

void BM_OpenMaximalDocument(benchmark::State& state)
{
    const auto path = TempPath("open.klw");
    {
        CDaventorDoc doc;
        FillMaximal(doc);
        doc.SaveToPath(path.string());
    }
    // One document object is reopened on every iteration.
    CDaventorDoc doc;
    for (auto _ : state) {
        if (!doc.OnOpenDocument(path.string())) state.SkipWithError("open failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
    ReportPeakMemory(state);
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenMaximalDocument)->Unit(benchmark::kMillisecond);

} // namespace
