#include "frames/KryPages.h"

#include "families/KryMap.h"
#include "framework/Prompt.h"
#include "model/Frame.h"

using namespace families;
using namespace fw;
using namespace model;
using namespace util;

namespace frames {

namespace {
constexpr int kMinOffset = 10;
constexpr int kMaxOffset = 20000;
} // namespace

void CKRY::SetKryFrame(CFrame* frame)
{
    SetFrame(frame);
    if (frame && m_newFrame) CKryPageModel::FillFrameDefaults(*frame);
}

void CKRY::OnInitDialog()
{
    m_shownDefaults.clear();
    if (!m_frame) return;
    if (!m_frame->m_audioExceptions.empty() || m_newFrame) {
        m_model.Load(*m_frame);
        return;
    }
    // An existing frame without settings shows the defaults a new frame gets, but keeps its empty list, its
    // monitoring values and its card addresses until the user changes something.
    CFrame shown = *m_frame;
    CKryPageModel::FillFrameDefaults(shown);
    shown.m_kryIpFrameType = m_frame->m_kryIpFrameType;
    for (CAddaConfig& e : shown.m_audioExceptions)
        if (e.m_type == 40) e.m_value = m_frame->m_kryIpFrameType & 0xFFFF;
    m_shownDefaults = shown.m_audioExceptions;
    m_model.Load(shown);
}

bool CKRY::IsOffsetInRange() const
{
    return m_model.offsetChoice != 0 || (m_model.manualOffset >= kMinOffset && m_model.manualOffset <= kMaxOffset);
}

bool CKRY::OnKillActive()
{
    if (!m_initialised || !m_frame || IsOffsetInRange()) return true;
    fw::MessageBox("Please enter an integer between 10 and 20000.", fw::Buttons::Ok, fw::Icon::Warning);
    return false;
}

void CKRY::SaveToFrame()
{
    // The sheet could not be left with the offset out of range; nothing is stored from a page that holds one.
    if (!m_frame || !IsOffsetInRange()) return;
    if (m_newFrame) {
        m_model.Store(*m_frame);
        return;
    }
    // The page stores once, on OK, into the frame as it opened, so a value the user changed and put back is
    // not written and an unchanged OK leaves the entries and option lines as they were.
    if (!m_shownDefaults.empty() && m_frame->m_audioExceptions.empty()) {
        if (!m_model.HasChanges(*m_frame)) return;
        // With the list it showed the frame takes the monitor card the list names, so that the list, the Tosk
        // file and the image agree, as on a new frame with the same values.
        m_frame->m_audioExceptions = m_shownDefaults;
        m_model.ApplyMonitorCard(*m_frame);
    }
    m_model.StoreChanges(*m_frame);
}

void CKRYSlot::OnInitDialog()
{
    if (m_frame) m_model.Load(*m_frame);
}

bool CKRYSlot::OnKillActive()
{
    const CKryMap* map = m_model.map;
    if (!m_initialised || !map || !map->HasDdCardOption() || !map->ChecksDdCardPlacement()) return true;
    return map->ValidateDdCards(m_model.outputSlots);
}

void CKRYSlot::SaveToFrame()
{
    if (m_frame) m_model.Store(*m_frame);
}

void CKryCroltLumo::OnInitDialog()
{
    if (m_frame) m_model.Load(*m_frame, m_frame->m_kryMapMode);
}

bool CKryCroltLumo::OnKillActive()
{
    if (m_initialised && m_frame) m_model.Store(*m_frame);
    return true;
}

void CKryCroltLumo::SaveToFrame()
{
    OnKillActive();
}

} // namespace frames
