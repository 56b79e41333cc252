#pragma once
// A Kry frame record for the tests: settings with two exceptions, forced network addresses, a line of another
// editor, output priorities, frame-controller addresses and an SNMP device; in mode 15 one DD output card.

#include <string>

#include "families/KryData.h"
#include "families/KrySettings.h"
#include "model/Frame.h"

namespace kry_test {

inline void BuildKryFrame(model::CFrame& frame, int mode)
{
    frame.m_typeCode = 48;
    frame.m_name = "KRY";
    frame.m_inputCount = 576;
    frame.m_divisions[0].m_lastOutput = 576;
    frame.m_kryMapMode = mode;
    frame.m_krySubFrameCount = frame.GetMapModeFrameCount(mode);
    frame.m_subFrameAddresses = {5, 1, 2, 3};
    families::CKryPageModel::FillFrameDefaults(frame);
    frame.m_optionLines.count = 1;
    frame.m_optionLines.lines[0] = "Custom=1";
    families::CKryPageModel page;
    page.Load(frame);
    page.forceIp = true;
    page.baseIp = "10.0.0.5";
    page.gatewayAddress = "10.0.0.254";
    page.monitorCardType = 2;
    page.CommitException(-1, 37 - 20, 1, true, 1, 1, true, 1, 1);
    page.CommitException(-1, 25 - 20, 3, true, 1, 100, true, 200, 300);
    page.Store(frame);
    for (int o : {2, 3, 4})
        frame.m_outputPriorities[static_cast<size_t>(o)] = 1;
    for (int o = 1000; o < 1728; ++o)
        frame.m_outputPriorities[static_cast<size_t>(o)] = 1;
    frame.m_nodeAddresses[0][72] = {10, 0, 0, 1};
    frame.m_nodeAddresses[0][73] = {10, 0, 0, 2};
    frame.m_nodeAddresses[0][0] = {10, 0, 1, 1};
    frame.m_snmpStorage.m_devices[0] = {"Fan tray", "10.1.0.1", "10.2.0.1", "", ""};
    if (mode == 15) frame.m_krySlots[0][3].m_third = 1;
}

// Route map rows for mode 15 made up for the tests: they are not the router's, they only give the writer data.
inline const char* const kMode15TestData = "[RouteMap0f]\r\n"
                                           "0,0,0=1,1\r\n"
                                           "0,0,1=1153,1441\r\n"
                                           "0,1,0=577,577\r\n"
                                           "1,0,0=289,1\r\n"
                                           "1,1,1=865,865\r\n";

} // namespace kry_test
