#include "frames/InterfaceSalvoReferences.h"

#include "frames/ParallelInterface.h"
#include "model/DaventorDoc.h"
#include "model/ParallelPort.h"
#include "util/NumberText.h"

#include <climits>
#include <functional>

using namespace model;
using namespace util;

namespace frames {

namespace {

// A key on no salvo, and the same as the document's file stores it and gives it back.
constexpr int kNoSalvo = -1;
constexpr int kStoredNoSalvo = 0xFFFF;

// Every port's keys are written, also those of the ports a four-port model does not show.
std::vector<int32_t*> SalvoKeys(CParallelPort& port)
{
    std::vector<int32_t*> keys;
    for (size_t p = 0; p < port.m_pinMap.size(); ++p)
        if (IsSalvoPortUse(port.m_portKeyType[p]))
            for (int32_t& key : port.m_pinMap[p])
                if (key >= 0 && key != kStoredNoSalvo) keys.push_back(&key);
    return keys;
}

} // namespace

ReferenceHolders InterfaceSalvoReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    auto& interfaces = doc.SpecialInterfaceList();
    for (size_t i = 0; i < interfaces.size(); ++i) {
        auto* port = dynamic_cast<CParallelPort*>(interfaces[i].get());
        if (!port) continue;
        const std::vector<int32_t*> keys = SalvoKeys(*port);
        // An interface without a name is known by its address, or by its place in the list while it has none.
        const std::string subject =
            !port->m_name.empty() ? "Parallel interface " + port->m_name
            : port->m_linkAddress >= 0
                ? FormatToString("Parallel interface at address %02X", static_cast<unsigned>(port->m_linkAddress))
                : FormatToString("Special interface %d", static_cast<int>(i + 1));
        ReferenceHolder h{subject, true, "salvo key"};
        h.salvos = true;
        h.kinds = {{"salvo key"}};
        auto probe = [&](int ReferenceKind::*into, const std::function<bool(int)>& picked) {
            for (const int32_t* key : keys)
                if (picked(*key)) ++(h.kinds[0].*into);
        };
        const bool holds = CountByRows(h, change, follow, probe);
        // A key past the list is moved past its new end when the list grows, so that it names no salvo afterwards
        // either; a number the file's word cannot hold apart from its none value makes the key none.
        if (apply)
            for (int32_t* key : keys) {
                const RowOutcome outcome = follow ? FollowRow(change, *key, INT_MAX) : KeepRow(change, *key);
                *key = outcome.fate == RowFate::Lost || outcome.number >= kStoredNoSalvo ? kNoSalvo : outcome.number;
            }
        if (holds && h.Affected()) holders.push_back(std::move(h));
    }
    return holders;
}

} // namespace frames
