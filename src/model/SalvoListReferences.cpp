#include "model/SalvoListReferences.h"

#include "model/DaventorDoc.h"
#include "util/NumberText.h"

#include <climits>

using namespace util;

namespace model {

namespace {

// A salvo of the changed list, as the question names it.
std::string NewLabel(const TableChange& change, int position)
{
    if (position >= 0 && position < static_cast<int>(change.names.size()) &&
        !change.names[static_cast<size_t>(position)].empty())
        return change.names[static_cast<size_t>(position)];
    return FormatToString("Salvo %d", position + 1);
}

RowOutcome Outcome(const TableChange& change, int position, bool follow)
{
    return follow ? FollowRow(change, position, INT_MAX) : KeepRow(change, position);
}

// The line of one reference that is lost or changes meaning; `outcome` says what OK does.
ReferenceHolder SalvoHolder(std::string subject, RowFate fate, std::string outcome)
{
    ReferenceHolder h{std::move(subject), true, "salvo"};
    h.salvos = true;
    h.held = 1;
    h.lost = fate == RowFate::Lost ? 1 : 0;
    h.changed = fate == RowFate::Changed ? 1 : 0;
    h.outcome = std::move(outcome);
    return h;
}

} // namespace

std::string SalvoLabel(const CDaventorDoc& doc, int position)
{
    if (position >= 0 && position < static_cast<int>(doc.Salvos().size()) &&
        !doc.Salvos()[static_cast<size_t>(position)]->m_name.empty())
        return doc.Salvos()[static_cast<size_t>(position)]->m_name;
    return FormatToString("Salvo %d", position + 1);
}

ReferenceHolders ScheduleSalvoReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    ReferenceHolders holders;
    auto& events = doc.ScheduleEvents();
    std::vector<std::unique_ptr<CScheduleEvent>> kept;
    for (size_t i = 0; i < events.size(); ++i) {
        CScheduleEvent& event = *events[i];
        // Only a salvo event names a salvo; a route take keeps 0 there.
        const bool salvoEvent = event.m_eventType == 0;
        const RowOutcome outcome =
            salvoEvent ? Outcome(change, event.m_salvo, follow) : RowOutcome{RowFate::Kept, event.m_salvo};
        if (outcome.fate == RowFate::Lost || outcome.fate == RowFate::Changed) {
            const std::string subject = FormatToString(
                "Schedule event %d (%02d:%02d:%02d:%02d, %s)", static_cast<int>(i + 1), event.m_hours, event.m_minutes,
                event.m_seconds, event.m_frames, SalvoLabel(doc, event.m_salvo).c_str());
            // An event whose salvo is gone has nothing left to fire: it goes rather than fire another salvo.
            const std::string what =
                outcome.fate == RowFate::Changed ? "will fire " + NewLabel(change, event.m_salvo)
                : follow                         ? std::string("goes with its salvo")
                         : FormatToString("goes: the new salvo list has no salvo %d", event.m_salvo + 1);
            holders.push_back(SalvoHolder(subject, outcome.fate, what));
        }
        if (!apply) continue;
        if (outcome.fate == RowFate::Lost) continue;
        if (salvoEvent) event.m_salvo = outcome.number;
        kept.push_back(std::move(events[i]));
    }
    if (apply) events = std::move(kept);
    return holders;
}

ReferenceHolders SalvoToFireReferences(CDaventorDoc& doc, const TableChange& change, bool follow, bool apply)
{
    // 0 fires nothing; otherwise the salvo's position from 1.
    const int fire = doc.GetSalvoToFire();
    if (fire <= 0) return {};
    const RowOutcome outcome = Outcome(change, fire - 1, follow);
    ReferenceHolders holders;
    if (outcome.fate == RowFate::Lost || outcome.fate == RowFate::Changed)
        holders.push_back(
            SalvoHolder("Salvo to fire after download (" + SalvoLabel(doc, fire - 1) + ")", outcome.fate,
                        outcome.fate == RowFate::Lost ? "is switched off" : "becomes " + NewLabel(change, fire - 1)));
    // A number past the list was given on purpose (the salvo list only warns of it): it keeps its number, and fires
    // the salvo the list comes to hold there.
    if (apply && outcome.fate != RowFate::NoRow)
        doc.SetSalvoToFire(outcome.fate == RowFate::Lost ? 0 : outcome.number + 1);
    return holders;
}

} // namespace model
