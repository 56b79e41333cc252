/*
 * Resets and streams the Omb frame controller settings: subframe words, crosspoint and output
 * options, a flat slot table, timing planes, two controllers' addresses and per-port timing plane
 * choices. Serialize uses one path for both directions, keyed by the schema word, which storing
 * takes from kSchema and loading reads first. Loading resets to defaults before reading, so
 * anything an older schema lacks keeps its default.
 */
#include "model/storages/OmbFcConfigStorage.h"

#include "model/RecordHelpers.h"

using namespace fw;

namespace model {

void COmbFcConfigStorage::ResetDefaults()
{
    m_subFrameCount = 5;
    m_subFrameWords.fill(0);
    m_xptRedundancy = 2;
    m_ipEq = 1;
    m_opReclocker = 0;
    m_opAutoBypass = 1;
    m_opSlewRate = 2;
    m_defTimingPlane = 0;
    m_outputTimingPlanes.fill(5);
    m_inputTimingPlanes.fill(1);
    m_timingPlanes = {OmbTimingPlane{0, 0, 0, 352}, OmbTimingPlane{0, 1, 0, 172}, OmbTimingPlane{1, 0, 0, 413},
                      OmbTimingPlane{1, 1, 0, 145}};
    m_sysConCount = 2;
    m_controllerOption = 0;
    m_controllers.fill(OmbController{});
    m_slots.fill(OmbSlot{});
}

void COmbFcConfigStorage::Serialize(fw::Archive& ar)
{
    using model::records::Long;
    using model::records::Text;
    int s = kSchema;
    if (ar.IsStoring()) {
        ar.WriteWord(kSchema);
    } else {
        s = ar.ReadWord();
        ResetDefaults();
    }
    // Schemas up to 3 have 3 subframes and schemas up to 4 have 15 slots per subframe; a schema 4
    // stream gives k = 5 and m = 15, so slots 15 and 16 of each subframe stay at their defaults.
    const int k = s <= 3 ? 3 : kSubFrames;
    const int m = s <= 4 ? 15 : kSlotsPerSubFrame;

    // The subframe count is streamed but does not set how many subframes are read.
    Long(ar, m_subFrameCount);
    for (int i = 0; i < k; ++i)
        Long(ar, m_subFrameWords[static_cast<size_t>(i)]);
    Long(ar, m_xptRedundancy);
    Long(ar, m_ipEq);
    Long(ar, m_opReclocker);
    Long(ar, m_opAutoBypass);
    Long(ar, m_opSlewRate);
    for (int f = 0; f < k; ++f)
        for (int j = 0; j < m; ++j) {
            OmbSlot& slot = Slot(f, j);
            Long(ar, slot.m_cardType);
            Long(ar, slot.m_cardInputs);
            Long(ar, slot.m_cardOutputs);
            Text(ar, slot.m_cardIpAddM);
            Text(ar, slot.m_cardIpAddR);
        }
    // Card numbers come as a second pass over the same slots, after all the other slot fields.
    if (s >= 2)
        for (int f = 0; f < k; ++f)
            for (int j = 0; j < m; ++j)
                Long(ar, Slot(f, j).m_cardNumber);
    if (s >= 3) {
        for (OmbTimingPlane& t : m_timingPlanes) {
            Long(ar, t.m_ref);
            Long(ar, t.m_format);
            Long(ar, t.m_switchPoint);
            Long(ar, t.m_offset);
        }
        Long(ar, m_defTimingPlane);
    }
    // From schema 7 each controller carries four network addresses followed by the controller
    // count. The schema 6 branch is reached only on loading, since storing always uses the current
    // schema, and schemas below 6 carry no controller section.
    if (s >= 7) {
        for (OmbController& c : m_controllers) {
            Text(ar, c.m_networkA);
            Text(ar, c.m_networkB);
            Text(ar, c.m_network1);
            Text(ar, c.m_network2);
        }
        Long(ar, m_sysConCount);
    } else if (s == 6) {
        // This schema kept two addresses per controller; they are the networks now called 1 and 2.
        for (OmbController& c : m_controllers) {
            c.m_network1 = ar.ReadString();
            c.m_network2 = ar.ReadString();
        }
        Long(ar, m_sysConCount);
    }
    if (s >= 8) {
        // Only the first two controllers exist; the multicast addresses interleave both
        // controllers, red before main.
        OmbController& c1 = m_controllers[0];
        OmbController& c2 = m_controllers[1];
        Text(ar, c1.m_multicastControlRed);
        Text(ar, c1.m_multicastIoRed);
        Text(ar, c2.m_multicastControlRed);
        Text(ar, c2.m_multicastIoRed);
        Text(ar, c1.m_multicastControlMain);
        Text(ar, c1.m_multicastIoMain);
        Text(ar, c2.m_multicastControlMain);
        Text(ar, c2.m_multicastIoMain);
        Long(ar, m_controllerOption);
    }
    if (s >= 9)
        for (int& v : m_outputTimingPlanes)
            Long(ar, v);
    if (s >= 10)
        for (int& v : m_inputTimingPlanes)
            Long(ar, v);
}

} // namespace model
