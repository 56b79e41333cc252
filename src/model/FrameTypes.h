#pragma once
// The frame types by code: a frame record's `m_typeCode`, the catalogue's "Type" number of its part (1 to 60).
// Special interfaces kept as frame records carry their catalogue "Frame Use" here too. The catalogue gives most
// types no name of their own; those are named after what the program does with them.
#include "model/PanelTypes.h"

namespace model {

namespace frame_type {

inline constexpr int kNoByteLabels = 2;        // router whose frame data bytes keep their plain "Byte %d" labels
inline constexpr int kAudioTwoBank = 4;        // analogue audio router, two banks (bank offset 16)
inline constexpr int kStatusDisplay = 5;       // Morrent status display (special interface)
inline constexpr int kVideoTwoBoard = 8;       // analogue video router, two boards
inline constexpr int kTallyRouter = 10;        // Galdren tally router (special interface)
inline constexpr int kAudioSingleBank = 13;    // audio router whose levels are ALL, AUDIO1 and AUDIO2, monitor 64
inline constexpr int kSerialTwoBoard = 14;     // serial video router, two boards
inline constexpr int kAudioTwoBankXover = 15;  // audio router, two banks and a crossover level, monitor 64
inline constexpr int kVideoAudioBanks = 16;    // router whose parts are ALL, VIDEO, AUDIO1 and AUDIO2 banks
inline constexpr int kPanelExpander = 18;      // Cosselor panel expander (special interface)
inline constexpr int kAudioPlain = 19;         // audio router with ALL, AUDIO1 and AUDIO2 levels, plain byte labels
inline constexpr int kAudioTwoBankLevel = 20;  // audio router, two banks on their own control levels
inline constexpr int kAudioHalved = 23;        // audio router counted at half its catalogue inputs and outputs
inline constexpr int kAudioHalvedB = 27;       // the second audio router counted at half its inputs and outputs
inline constexpr int kDrevis = 30;             // Drevis-MCS interface, as the external controller system lists it
inline constexpr int kVideoAudioBanksB = 31;   // the second router of ALL, VIDEO, AUDIO1 and AUDIO2 banks
inline constexpr int kNtscVideo = 32;          // video router with reference standards and an NTSC setting
inline constexpr int kTallyRouterA = 33;       // GaldrenA tally router (special interface)
inline constexpr int kPortTypes = 34;          // router whose 32 ports each take a port type
inline constexpr int kDrevisMcs = 35;          // frame use of the Drevis-MCS interface (a panel record)
inline constexpr int kPortTypesB = 36;         // the second router whose 32 ports each take a port type
inline constexpr int kAutoOnline = 37;         // router that the system controller brings online by itself
inline constexpr int kKestrinSv = 38;          // Kestrin serial video frame
inline constexpr int kKestrinAdda = 42;        // Kestrin audio converter frame
inline constexpr int kKestrinMono = 43;        // Kestrin mono audio converter frame
inline constexpr int kAdvancedDa = 44;         // distribution amplifier with a switch timing per output
inline constexpr int kAdvancedDaSoft = 45;     // distribution amplifier with soft switch timings only
inline constexpr int kVeltoVideo = 46;         // Velto video frame
inline constexpr int kVelto = 47;              // Velto frame
inline constexpr int kKry = 48;                // Kry router
inline constexpr int kPortRouter = 49;         // protocol port router
inline constexpr int kPortRouterExtended = 50; // protocol port router, extended
inline constexpr int kLocalPanelFirst = 51;    // 51 to 54: routers whose local panel may be an Ivrel
inline constexpr int kLocalPanelAudio = 53;    // the audio router among them, two banks and a crossover level
inline constexpr int kLocalPanelAudioB = 54;   // the audio router among them without a crossover level
inline constexpr int kLocalPanelLast = 54;
inline constexpr int kLudrin = 55;          // frame that carries the Ludrin storage
inline constexpr int kDaxHarrow = 57;       // Dax Harrow frame controller
inline constexpr int kVeltoController = 58; // Velto frame controller
inline constexpr int kPhysicalRouter = 59;  // physical router of the external controller system
inline constexpr int kOmbController = 60;   // Omb frame controller

inline constexpr int kFirst = 1;
inline constexpr int kLast = 60;

// A frame use above kLast is taken as 0 by the readers of the catalogue and of files.
inline constexpr bool IsValid(int type)
{
    return type >= kFirst && type <= kLast;
}
inline constexpr bool IsLocalPanelFrame(int type)
{
    return type >= kLocalPanelFirst && type <= kLocalPanelLast;
}
// The routers whose frame data bytes 4 to 15 keep their plain labels whatever the protocol.
inline constexpr bool KeepsPlainByteLabels(int type)
{
    return type == kNoByteLabels || type == kVideoTwoBoard || type == kAudioPlain || type == kAudioTwoBankLevel ||
           IsLocalPanelFrame(type);
}
inline constexpr bool IsVeltoFamily(int type)
{
    return type == kVeltoVideo || type == kVelto;
}
inline constexpr bool IsTallyRouter(int type)
{
    return type == kTallyRouter || type == kTallyRouterA;
}
inline constexpr bool HasPortTypes(int type)
{
    return type == kPortTypes || type == kPortTypesB;
}
inline constexpr bool IsAdvancedDa(int type)
{
    return type == kAdvancedDa || type == kAdvancedDaSoft;
}
inline constexpr bool IsVideoAudioBanks(int type)
{
    return type == kVideoAudioBanks || type == kVideoAudioBanksB;
}
inline constexpr bool IsAudioHalved(int type)
{
    return type == kAudioHalved || type == kAudioHalvedB;
}
// The audio routers whose levels are "ALL", "AUDIO1" and "AUDIO2".
inline constexpr bool HasAudioBankLevels(int type)
{
    return type == kAudioTwoBank || type == kAudioSingleBank || type == kAudioTwoBankXover || type == kAudioPlain ||
           type == kAudioTwoBankLevel || IsAudioHalved(type) || type == kLocalPanelAudio || type == kLocalPanelAudioB;
}
// The audio routers among them that add a crossover level.
inline constexpr bool HasCrossoverLevel(int type)
{
    return type == kAudioTwoBankXover || type == kAudioTwoBankLevel || IsAudioHalved(type) || type == kLocalPanelAudio;
}
// The routers whose second part takes its own control level when the parts are set automatically.
inline constexpr bool HasSecondControlLevel(int type)
{
    return type == kAudioTwoBankLevel || IsAudioHalved(type) || type == kLocalPanelAudio;
}
// Two banks on the same frame numbers, the second bank's numbers offset on the legacy main page.
inline constexpr bool IsOffsetTwoBank(int type)
{
    return type == kAudioTwoBank || type == kAudioTwoBankXover || type == kAudioTwoBankLevel ||
           type == kLocalPanelAudio;
}
// Two banks (AUDIO1 and AUDIO2) on the same frame numbers, as the advanced main page divides them.
inline constexpr bool IsSameNumberTwoBank(int type)
{
    return IsOffsetTwoBank(type) || IsAudioHalved(type) || type == kKestrinAdda || IsAdvancedDa(type);
}

// The interfaces kept as frame records that the system controller gets a panel file for, beside the port routers.
inline constexpr bool IsPanelFileInterface(int type)
{
    return type == kStatusDisplay || IsTallyRouter(type) || type == kPanelExpander;
}
// The Drevis-MCS interface: a panel record with this frame use and a Brenik panel type.
inline constexpr bool IsDrevisMcsPanel(int frameUse, int panelType)
{
    return frameUse == kDrevisMcs && panelType == panel_type::kBrenik;
}

inline constexpr bool IsKestrin(int type)
{
    return type == kKestrinSv || type == kKestrinAdda || type == kKestrinMono;
}
inline constexpr bool IsKestrinConverter(int type)
{
    return type == kKestrinAdda || type == kKestrinMono;
}
inline constexpr bool IsPortRouter(int type)
{
    return type == kPortRouter || type == kPortRouterExtended;
}
// The frames of the external controller system: a Dax Harrow controller or a physical router.
inline constexpr bool IsExternalController(int type)
{
    return type == kDaxHarrow || type == kPhysicalRouter;
}

} // namespace frame_type

} // namespace model
