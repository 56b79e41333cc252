#pragma once
// A document with levels and a router catalogue for the frame tests.

#include "model/DaventorDoc.h"
#include "model/Frame.h"
#include "model/RoutingRecords.h"
#include "support/ProfileSandbox.h"

#include <string>

namespace frames_test {

// Router types: a physical router 64x32 and a Dax Harrow controller, plus legacy and filtered entries.
inline const char* kCatalogue = "[Routers]\n"
                                "0=HR-SV-64\n"
                                "1=DAX-SV-CTRL\n"
                                "2=OLD-SV-DAX\n"
                                "3=DAX-SD-ONLY\n"
                                "4=DAX-RR-RELAY\n"
                                "6=NEVER-READ\n"
                                "[HR-SV-64]\nType=59\nName=Router\nDescription=Physical 64x32\nInputs=64\nOutputs=32\n"
                                "[DAX-SV-CTRL]\nType=57\nName=Harrow\nDescription=Frame controller\nInputs=256\n"
                                "Outputs=256\n"
                                "[OLD-SV-DAX]\nType=57\nLegacy=1\n"
                                "[DAX-SD-ONLY]\nType=57\n"
                                "[DAX-RR-RELAY]\nType=57\n"
                                "[NEVER-READ]\nType=57\n"
                                "[KRY-ROUTER]\nType=48\n"
                                "[VELTO-FC]\nType=58\n";

// Levels 1 to `used` in use, named "L1", "L2", ...
inline void AddLevels(model::CDaventorDoc& doc, int used)
{
    for (int i = 0; i < model::CDaventorDoc::kLevelCount; ++i) {
        model::CLevel* level = doc.AddLevel();
        level->m_name = "L" + std::to_string(i + 1);
        level->m_enabled = i < used ? 1 : 0;
    }
}

inline model::CFrame* AddFrame(model::CDaventorDoc& doc, int type, int address, const std::string& name,
                               const std::string& part = "HR-SV-64")
{
    model::CFrame* frame = doc.AddFrame();
    frame->m_typeCode = type;
    frame->m_linkAddress = address;
    frame->m_name = name;
    frame->m_partNumber = part;
    frame->m_inputCount = 64;
    frame->m_outputCount = 32;
    doc.ClaimDeviceAddress(address);
    return frame;
}

} // namespace frames_test
