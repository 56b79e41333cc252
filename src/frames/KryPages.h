#pragma once
// The pages of a Kry router frame's sheet: "KRY Router Configuration" (its settings, network lines and
// exceptions), "Route Settings" (router mode, frame addresses, output slots) and "KRY Crolt LUMO Mapping". Each
// keeps a model of families/ that it loads when first shown and writes into the frame.

#include "families/KryRouteSettings.h"
#include "families/KrySettings.h"
#include "frames/FramePage.h"
#include "model/AddaConfig.h"

#include <vector>

namespace frames {

class CKRY : public CFramePage
{
public:
    explicit CKRY(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "KRY Router Configuration"; }
    // Keeps the frame and gives a new Kry frame (m_newFrame set, empty settings list) its defaults.
    void SetKryFrame(model::CFrame* frame);
    // False (staying) for a manual offset out of range. The page writes nothing into the frame until OK.
    bool OnKillActive() override;
    families::CKryPageModel& Model() { return m_model; }

protected:
    void OnInitDialog() override;
    // A new frame takes every value shown; an existing one what differs from what the page showed on opening.
    void SaveToFrame() override;

private:
    bool IsOffsetInRange() const;

    families::CKryPageModel m_model;
    // The settings an existing frame without any was shown (a new frame's defaults): it takes them all, with
    // the user's change and the monitor card they name, so that it opens again on what the user saw.
    std::vector<model::CAddaConfig> m_shownDefaults;
};

class CKRYSlot : public CFramePage
{
public:
    explicit CKRYSlot(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "Route Settings"; }
    // False (staying) when the mode refuses the DD card placement.
    bool OnKillActive() override;
    families::CKryRouteSettingsModel& Model() { return m_model; }

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    families::CKryRouteSettingsModel m_model;
};

class CKryCroltLumo : public CFramePage
{
public:
    explicit CKryCroltLumo(model::CDaventorDoc* doc) : CFramePage(doc) {}
    const char* Caption() const override { return "KRY Crolt LUMO Mapping"; }
    bool OnKillActive() override;
    families::CKryCroltLumoModel& Model() { return m_model; }

protected:
    void OnInitDialog() override;
    void SaveToFrame() override;

private:
    families::CKryCroltLumoModel m_model;
};

} // namespace frames
