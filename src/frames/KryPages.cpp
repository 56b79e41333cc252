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
    m_model.Load(shown);
}

bool CKRY::OnKillActive()
{
    if (!m_initialised || !m_frame) return true;
    if (m_model.offsetChoice == 0 && (m_model.manualOffset < kMinOffset || m_model.manualOffset > kMaxOffset)) {
        fw::MessageBox("Please enter an integer between 10 and 20000.", fw::Buttons::Ok, fw::Icon::Warning);
        return false;
    }
    // A new frame takes every value the page shows; an existing one only what the user changed, so that an
    // unchanged OK leaves its entries and option lines as they were.
    if (m_newFrame)
        m_model.Store(*m_frame);
    else
        m_model.StoreChanges(*m_frame);
    return true;
}

void CKRY::SaveToFrame()
{
    OnKillActive();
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
