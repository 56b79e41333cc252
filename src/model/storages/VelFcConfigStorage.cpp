/*
 * Resets, copies and streams the Velto frame controller settings: two references, four input and
 * four output slots, two timing planes, a frame type and two lists of exception entries. The
 * constructor and the load path run the same four resets in the same order, so anything a stream
 * does not carry keeps its default. After the reference pairs, storing and loading share one field
 * sequence.
 */
#include "model/storages/VelFcConfigStorage.h"

#include "model/RecordHelpers.h"

#include <algorithm>

using namespace fw;

namespace model {

CVelFcConfigStorage::CVelFcConfigStorage()
{
    InitPairTable();
    ResetDefaults();
    ResetSlots();
    ResetExceptionTable();
}

void CVelFcConfigStorage::InitPairTable()
{
    m_defaultRef = 0;
    m_references.fill(VelFcReference{});
}

void CVelFcConfigStorage::ResetDefaults()
{
    m_frameType = 0;
    m_defTimingPlane = 0;
    // Plane 0 is ref 0 and format 0 and plane 1 is ref 1 and format 1, with switch point offsets 1
    // and 2.
    m_timingPlanes[0] = VelFcTimingPlane{0, 0, 0, 1, 0};
    m_timingPlanes[1] = VelFcTimingPlane{1, 1, 0, 2, 0};
    CAddaConfig tp;
    tp.m_name = "Defaults";
    tp.m_type = 0;
    tp.m_value = 2;
    // The timing plane exception list starts with one entry, type 0 with value 2.
    m_tpExceptions.assign(1, tp);
}

void CVelFcConfigStorage::ResetSlots()
{
    for (VelFcSlot& s : m_inputSlots) {
        s.m_cardType = 0;
        s.m_count = 0;
    }
    for (VelFcSlot& s : m_outputSlots) {
        // Output card types sit 8 above the input ones, so 8 is the output side's type 0.
        s.m_cardType = 8;
        s.m_count = 0;
    }
}

void CVelFcConfigStorage::ResetExceptionTable()
{
    // Entry i gets type i and the value at index i, so type 7 gets 1024.
    static const int kValues[13] = {0, 0, 0, 0, 0, 0, 1, 1024, 1024, 10, 1024, 1024, 0};
    m_audioExceptions.clear();
    for (int i = 0; i < 13; ++i) {
        CAddaConfig e;
        e.m_name = "Defaults";
        e.m_type = i;
        e.m_value = kValues[i];
        m_audioExceptions.push_back(e);
    }
}

void CVelFcConfigStorage::Copy(const CVelFcConfigStorage& other)
{
    m_frameType = other.m_frameType;
    m_defaultRef = other.m_defaultRef;
    m_references = other.m_references;
    m_timingPlanes = other.m_timingPlanes;
    m_defTimingPlane = other.m_defTimingPlane;
    for (size_t i = 0; i < m_inputSlots.size(); ++i) {
        m_inputSlots[i].m_cardType = other.m_inputSlots[i].m_cardType;
        m_inputSlots[i].m_count = other.m_inputSlots[i].m_count;
        m_outputSlots[i].m_cardType = other.m_outputSlots[i].m_cardType;
        m_outputSlots[i].m_count = other.m_outputSlots[i].m_count;
    }
    // Entry i takes the other's entry i; entries beyond the other's count keep theirs.
    auto copyEntries = [](std::vector<CAddaConfig>& to, const std::vector<CAddaConfig>& from) {
        if (to.size() < from.size()) to.resize(from.size());
        std::copy(from.begin(), from.end(), to.begin());
    };
    copyEntries(m_audioExceptions, other.m_audioExceptions);
    copyEntries(m_tpExceptions, other.m_tpExceptions);
}

void CVelFcConfigStorage::Serialize(fw::Archive& ar)
{
    using model::records::Long;
    int schema = kSchema;
    if (ar.IsStoring()) {
        ar.WriteWord(kSchema);
        // The pair count written is always 2.
        ar.WriteWord(static_cast<uint16_t>(m_references.size()));
        for (VelFcReference& r : m_references) {
            Long(ar, r.m_referenceStd);
            Long(ar, r.m_referenceOffset);
        }
    } else {
        // Loading resets in the same order as the constructor before anything is read.
        schema = ar.ReadWord();
        InitPairTable();
        ResetDefaults();
        ResetSlots();
        ResetExceptionTable();
        const int count = ar.ReadWord();
        for (int i = 0; i < count; ++i) {
            // Only two references exist; further pairs are read and dropped.
            VelFcReference scratch;
            VelFcReference& r =
                i < static_cast<int>(m_references.size()) ? m_references[static_cast<size_t>(i)] : scratch;
            Long(ar, r.m_referenceStd);
            Long(ar, r.m_referenceOffset);
        }
    }
    // From here one sequence serves both directions, so its order is the stream layout.
    Long(ar, m_defaultRef);
    for (VelFcSlot& s : m_inputSlots) {
        Long(ar, s.m_cardType);
        Long(ar, s.m_count);
    }
    for (VelFcSlot& s : m_outputSlots) {
        Long(ar, s.m_cardType);
        Long(ar, s.m_count);
    }
    Long(ar, m_frameType);
    SerializeAddaList(ar, m_audioExceptions);
    // A schema 0 stream ends after the audio exceptions, leaving the timing plane exceptions, the
    // planes and the default plane at their defaults.
    if (schema >= 1) {
        SerializeAddaList(ar, m_tpExceptions);
        for (VelFcTimingPlane& t : m_timingPlanes) {
            Long(ar, t.m_ref);
            Long(ar, t.m_format);
            Long(ar, t.m_switchPoint);
            Long(ar, t.m_switchPointOffset);
            Long(ar, t.m_manualOffset);
        }
        Long(ar, m_defTimingPlane);
    }
}

} // namespace model
