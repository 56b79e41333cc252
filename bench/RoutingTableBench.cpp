// The destination and source editors at capacity: opening on 2310 rows with every level in use, adding a row
// and moving a row, each with the list lines the window shows. A repeated edit session reports how far the
// process's resident memory moved, which must stay flat.

#include "editors/RoutingTableEditor.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace fw;
using namespace model;

namespace {

// No user profile: the editors read their settings from a file that does not exist.
const int kProfile = setenv("DAVENTOR_PROFILE", "/nonexistent/daventor-bench.ini", 1);

// Each level is complex, with five references of 500 numbers: reference d covers 1 + 500d to 500(d
// + 1), so reference 4 covers 2001 to 2500. Destinations stop one short of kMaxNames, which leaves
// room for the single row that BM_AddRowAtCapacity adds.
void FillMaximal(CDaventorDoc& doc)
{
    doc.SetRouterVersion(10.0f);
    for (int l = 0; l < CDaventorDoc::kLevelCount; ++l) {
        CLevel* level = doc.AddLevel();
        level->m_name = "LEVEL" + std::to_string(l);
        level->m_enabled = 1;
        level->m_complex = 1;
        level->m_refCount = 5;
        for (int d = 0; d < 5; ++d) {
            auto& ref = level->m_refs[static_cast<size_t>(d)];
            ref.firstDestination = ref.firstSource = 1 + 500 * d;
            ref.lastDestination = ref.lastSource = 500 * (d + 1);
        }
    }
    for (int i = 0; i < CDaventorDoc::kMaxNames - 1; ++i) {
        CDestination* d = doc.AddDestination();
        d->m_name = "D" + std::to_string(i);
        for (int l = 0; l < 8; ++l) {
            d->m_levelEnable[static_cast<size_t>(l)] = 1;
            // Every division of a level gets i % 2000 + 1, a value in 1 to 2000. For example, i =
            // 2001 gives 2.
            d->m_divisionOutputs[static_cast<size_t>(l)].fill(i % 2000 + 1);
        }
    }
}

// Building every row's list line puts the work of filling the window into each timed step.
std::string AllLines(const editors::DestinationTableEditor& editor)
{
    std::string all;
    for (int r = 0; r < editor.RowCount(); ++r)
        all += editor.ListLine(editor.Row(r));
    return all;
}

// The second field of statm is the count of resident pages, scaled to KiB by page size: 4096-byte
// pages give 4 KiB each. An unreadable file gives 0.
long ResidentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The document is filled on the first call and then shared, so edits from one benchmark carry into
// the next. Referencing kProfile keeps the profile variable in use.
CDaventorDoc& Document()
{
    static CDaventorDoc doc;
    static bool filled = (FillMaximal(doc), true);
    (void)filled;
    (void)kProfile;
    return doc;
}

void BM_OpenDestinationEditor(benchmark::State& state)
{
    CDaventorDoc& doc = Document();
    for (auto _ : state) {
        editors::DestinationTableEditor editor(doc);
        editor.Open();
        benchmark::DoNotOptimize(AllLines(editor));
    }
}
BENCHMARK(BM_OpenDestinationEditor)->Unit(benchmark::kMillisecond);

void BM_AddRowAtCapacity(benchmark::State& state)
{
    CDaventorDoc& doc = Document();
    editors::DestinationTableEditor editor(doc);
    editor.Open();
    editors::NewRowRequest request{"NEWROW", 1, editors::Numbering::FirstFree, {1, 1, 1, 1, 1, 1, 1, 1}};
    for (auto _ : state) {
        // The new row is deleted with timing paused, so every iteration adds to the same row
        // count.
        const int row = editor.AddRows(request, 0, nullptr);
        benchmark::DoNotOptimize(AllLines(editor));
        state.PauseTiming();
        editor.Delete(row);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddRowAtCapacity)->Unit(benchmark::kMillisecond);

void BM_MoveRow(benchmark::State& state)
{
    CDaventorDoc& doc = Document();
    editors::DestinationTableEditor editor(doc);
    editor.Open();
    int row = 1000;
    for (auto _ : state) {
        editor.MoveDown(row);
        // The moved row cycles from 1000 up to 2000 and then starts again at 1000.
        row = row == 2000 ? 1000 : row + 1;
        benchmark::DoNotOptimize(AllLines(editor));
    }
}
BENCHMARK(BM_MoveRow)->Unit(benchmark::kMillisecond);

void BM_RepeatedEditSession(benchmark::State& state)
{
    CDaventorDoc& doc = Document();
    long before = 0;
    int round = 0;
    for (auto _ : state) {
        editors::DestinationTableEditor editor(doc);
        editor.Open();
        editor.Delete(5);
        editor.AddRows({"R" + std::to_string(round++), 1, editors::Numbering::FromMaximum, {1}}, 0, nullptr);
        editor.MoveUp(10);
        editor.RemapAfterReorder();
        editor.Commit();
        // The baseline is taken after the first session has run. The reported growth is what the
        // later sessions added.
        if (before == 0) before = ResidentKb();
    }
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentKb() - before);
}
// Fifty fixed iterations make the growth figure comparable between runs.
BENCHMARK(BM_RepeatedEditSession)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
