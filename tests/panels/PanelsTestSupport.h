#pragma once
// A document and a panel catalogue for the panel list and page tests.

#include "model/DaventorDoc.h"
#include "model/Panel.h"
#include "model/RoutingRecords.h"

#include <string>

namespace panels_test {

// Models: a Jastel (type 3), a Brenik (type 6), a Kemrow (type 8), a Nestra (type 12, a protocol standard
// "Serial" of protocols 1 and 3), a JastelE (type 34), a model whose part number no sheet knows (type 27) and a
// second model of type 6 that is never chosen. Protocols 1 to 3 (0-based 0 to 2).
inline const char* kCatalogue = "[Panels]\n"
                                "0=JASTEL-SECTION\n"
                                "1=BRENIK-SECTION\n"
                                "2=KEMROW-SECTION\n"
                                "3=NESTRA-SECTION\n"
                                "4=JASTELE-SECTION\n"
                                "5=ODD-SECTION\n"
                                "6=BRENIK-TWIN\n"
                                "[JASTEL-SECTION]\nType=3\nFrame Use=70\nDescription=Jastel panel\nPart Number=Jastel\n"
                                "[BRENIK-SECTION]\nType=6\nFrame Use=12\nDescription=Brenik panel\nPart Number=Brenik\n"
                                "[KEMROW-SECTION]\nType=8\nFrame Use=14\nPart Number=Kemrow\n"
                                "[NESTRA-SECTION]\nType=12\nFrame Use=20\nDescription=Nestra panel\n"
                                "Part Number=Nestra\nProtocolStandard=Serial\n"
                                "[JASTELE-SECTION]\nType=34\nFrame Use=40\nDescription=Ethernet\nPart Number=JastelE\n"
                                "[ODD-SECTION]\nType=27\nPart Number=Unknown\n"
                                "[BRENIK-TWIN]\nType=6\nPart Number=BrenikTwin\n"
                                "[Defined Protocols]\nDefault=Basic\nBasic=1,2\nSerial=1,3\nEmptyGroup=\n"
                                "[Protocols]\n0=PROTO-A\n1=PROTO-B\n2=PROTO-C\n"
                                "[PROTO-A]\nName=Alpha\nBaud Rate=5\nStop Bits=0\nData Bits=1\nParity=0\n"
                                "[PROTO-B]\nName=Bravo\nBaud Rate=6\nStop Bits=1\nData Bits=1\nParity=2\n"
                                "ByteLabels=4:Tally,15:Last,3:Ignored,x:Bad\nByteDefaults=4:1A,5:zz,6:1FF,2:00\n"
                                "[PROTO-C]\nName=Charlie\nBaud Rate=7\n";

// Levels named "L1" ... "L8"; `usedMask` bit n puts slot n in use.
inline void AddLevels(model::CDaventorDoc& doc, int usedMask)
{
    for (int i = 0; i < model::CDaventorDoc::kLevelCount; ++i) {
        model::CLevel* level = doc.AddLevel();
        level->m_name = "L" + std::to_string(i + 1);
        level->m_enabled = (usedMask >> i) & 1;
    }
}

inline void AddNames(model::CDaventorDoc& doc, int sources, int destinations)
{
    for (int i = 0; i < sources; ++i)
        doc.AddSource()->m_name = "SRC" + std::to_string(i + 1);
    for (int i = 0; i < destinations; ++i)
        doc.AddDestination()->m_name = "DST" + std::to_string(i + 1);
}

inline model::CPanel* AddPanel(model::CDaventorDoc& doc, const std::string& model, int address,
                               const std::string& name = "P")
{
    model::CPanel* panel = doc.AddPanel();
    panel->model = model;
    panel->address = address;
    panel->name = name;
    doc.ClaimDeviceAddress(address);
    return panel;
}

} // namespace panels_test
