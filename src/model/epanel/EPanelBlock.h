#pragma once
// The E-series part of a panel's stream, after the common head: one layout with variations per page class.

#include <string>

#include "framework/Archive.h"

namespace model {
class CPanel;
}

namespace model {

// The page classes that own an E-series block.
enum class EPanelClass
{
    Lcd = 1,           // type codes 24, 25, 26, 35
    IvrelE = 2,        // 28
    BrenikFamilyE = 4, // 29, 30, 31
    MorvelE = 8,       // 32
    JastelE = 16,      // 34
    NestraE = 32,      // 36
    TevrinE = 64,      // 33
};

// The class of an E-series type code; false for other codes.
bool EPanelClassForType(int typeCode, EPanelClass& cls);

// Stores or loads the E block of the panel; returns 1. Loading reads for the document's effective version
// (its load override when set); the archive's errors end a short stream.
int SerializeEPanelBlock(CPanel& panel, fw::Archive& ar, EPanelClass cls);

} // namespace model
