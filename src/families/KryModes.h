#pragma once
// The 28 Kry router modes (0 to 27): one class per mode over CKryMap, each fixing the frame count, the numbering of
// sources and destinations, the card sizes, the Crolt links, the partner rule and the mode's data tables.
// Mode 15 alone offers double-density (DD) output cards and reads the frame record's DD flags while it builds.

#include <string>

#include "families/KryMap.h"

namespace families {

inline constexpr int kKryModeCount = model::CFrame::kKryModeCount;

template <int Mode> class CKryMapMode final : public CKryMap
{
public:
    CKryMapMode();

    bool HasDdCardOption() const override;
    bool ChecksDdCardPlacement() const override;
    bool ValidateDdCards(const KryOutputCardRecords& records) const override;
    void NumberDestPaths() override;
    void NumberSourcePaths() override;
    void BuildPartners() override;
    void Build() override;
    void BuildForFrame(const model::CFrame& frame) override;
    virtual void LayoutCards();

private:
    // Only during a BuildForFrame of the DD-card mode: the record whose DD flags the build reads.
    const model::CFrame* m_frame = nullptr;
};

using CKryMap00 = CKryMapMode<0x00>;
using CKryMap01 = CKryMapMode<0x01>;
using CKryMap02 = CKryMapMode<0x02>;
using CKryMap03 = CKryMapMode<0x03>;
using CKryMap04 = CKryMapMode<0x04>;
using CKryMap05 = CKryMapMode<0x05>;
using CKryMap06 = CKryMapMode<0x06>;
using CKryMap07 = CKryMapMode<0x07>;
using CKryMap08 = CKryMapMode<0x08>;
using CKryMap09 = CKryMapMode<0x09>;
using CKryMap0a = CKryMapMode<0x0a>;
using CKryMap0b = CKryMapMode<0x0b>;
using CKryMap0c = CKryMapMode<0x0c>;
using CKryMap0d = CKryMapMode<0x0d>;
using CKryMap0e = CKryMapMode<0x0e>;
using CKryMap0f = CKryMapMode<0x0f>;
using CKryMap10 = CKryMapMode<0x10>;
using CKryMap11 = CKryMapMode<0x11>;
using CKryMap12 = CKryMapMode<0x12>;
using CKryMap13 = CKryMapMode<0x13>;
using CKryMap14 = CKryMapMode<0x14>;
using CKryMap15 = CKryMapMode<0x15>;
using CKryMap16 = CKryMapMode<0x16>;
using CKryMap17 = CKryMapMode<0x17>;
using CKryMap18 = CKryMapMode<0x18>;
using CKryMap19 = CKryMapMode<0x19>;
using CKryMap1a = CKryMapMode<0x1a>;
using CKryMap1b = CKryMapMode<0x1b>;

// The map object of a router mode: modes 0 to 27 directly, any other value the mode-5 object. The objects live
// until the program ends; each is made on its first use, so a run that never touches a mode does not pay for it.
CKryMap& GetKryMapForMode(int mode);

// The frame count of the mode's object (the mode-5 object's for an unknown mode) and the flag byte, always 0.
void GetKryMapForModeFrameCount(int mode, int& count, int& flag);
int GetKryModeFrameCount(int mode);

// Empty when every table the mode needs is at hand; else a message naming each missing route map or Crolt wiring
// table and the file to put it in.
std::string KryModeMissingData(int mode, const KryHardwareData& data);

} // namespace families
