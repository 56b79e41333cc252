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
    if (frame) CKryPageModel::FillFrameDefaults(*frame);
}

void CKRY::OnInitDialog()
{
    if (m_frame) m_model.Load(*m_frame);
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
