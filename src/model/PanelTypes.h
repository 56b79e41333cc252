#pragma once
// The control panel models by type code: a panel record's `typeCode`, the catalogue's "Type" number of its model
// (0 to 36). Codes 1 to 23 and 27 are the classic panels edited by the classic key pages; 24 to 26 and 35 are the
// E-series panels whose keys carry displays, 28 to 34 and 36 the E-series key panels. A frame's local panel uses
// the same codes plus 37 for "none".

namespace model {

namespace panel_type {

inline constexpr int kNone = 0;       // no panel ("NONE" in the model table)
inline constexpr int kBrenik = 1;     // Brenik; also the Drevis-MCS interface's panel
inline constexpr int kCorvane = 2;    // Corvane parallel interface
inline constexpr int kJastel = 3;     // Jastel
inline constexpr int kBrenikA = 4;    // BrenikA
inline constexpr int kLurrin = 5;     // Lurrin
inline constexpr int kCalvit = 6;     // Calvit
inline constexpr int kHarnick = 7;    // Harnick parallel interface
inline constexpr int kKemrow = 8;     // Kemrow
inline constexpr int kMorvel = 9;     // Morvel
inline constexpr int kJastelX = 10;   // Jastelx
inline constexpr int kTevrin = 11;    // Tevrin
inline constexpr int kNestra = 12;    // Nestra
inline constexpr int kDumb = 13;      // dumb panel ("DUMB")
inline constexpr int kTamsel = 14;    // Tamsel, an LCD panel
inline constexpr int kTremmet = 15;   // Tremmet destination status display
inline constexpr int kOlbrin = 16;    // Olbrin
inline constexpr int kElbric = 17;    // Elbric, an LCD panel (the 32-key models)
inline constexpr int kFennow = 18;    // Fennow, an LCD panel
inline constexpr int kHollin = 19;    // Hollin, an LCD panel (the Elbric-48)
inline constexpr int kTevrinA = 20;   // TevrinA
inline constexpr int kJastelA = 21;   // JastelA
inline constexpr int kLurrinA = 22;   // LurrinA
inline constexpr int kIvrel = 23;     // Ivrel
inline constexpr int kTamselE = 24;   // TamselE, E-series LCD panel of 16 keys
inline constexpr int kGarrik = 25;    // Garrik, E-series LCD panel of 32 keys
inline constexpr int kHollinE = 26;   // HollinE, E-series LCD panel of 48 keys
inline constexpr int kUnnamed27 = 27; // counted with the classic types; no model name and no Tosk form
inline constexpr int kIvrelE = 28;    // IvrelE
inline constexpr int kDorrinE = 29;   // DorrinE, 20 keys
inline constexpr int kKemrowE = 30;   // KemrowE, 40 keys
inline constexpr int kOlbrinE = 31;   // OlbrinE, 80 keys
inline constexpr int kMorvelE = 32;   // MorvelE
inline constexpr int kTevrinE = 33;   // TevrinE
inline constexpr int kJastelE = 34;   // JastelE
inline constexpr int kFennowE = 35;   // FennowE, E-series LCD panel of 48 keys
inline constexpr int kNestraE = 36;   // NestraE
inline constexpr int kLocalNone = 37; // a frame's local panel "None"

// Codes from here up name no model; readers take them as kNone.
inline constexpr int kCount = 37;

// A Tremmet keeps the destination row of its display window w (w below kTremmetWindows) in the first key table's
// word w and the window's level mask in word kTremmetWindows + w.
inline constexpr int kTremmetWindows = 12;

inline constexpr bool IsClassic(int type)
{
    return (type >= kBrenik && type <= kIvrel) || type == kUnnamed27;
}
// The classic panels with LCD keys and menu pages.
inline constexpr bool IsClassicLcd(int type)
{
    return type == kTamsel || type == kElbric || type == kFennow || type == kHollin;
}
inline constexpr bool IsLcdE(int type)
{
    return (type >= kTamselE && type <= kHollinE) || type == kFennowE;
}
inline constexpr bool IsKeyE(int type)
{
    return (type >= kIvrelE && type <= kJastelE) || type == kNestraE;
}
// The E-series models: every code from 24 to 36 but 27.
inline constexpr bool IsESeries(int type)
{
    return IsLcdE(type) || IsKeyE(type);
}
// The E-series block of codes, 27 included, where a caller treats the whole block alike.
inline constexpr bool IsInESeriesBlock(int type)
{
    return type >= kTamselE && type <= kNestraE;
}
// The panels whose fourth system data byte is the sleep word rather than the serial protocol.
inline constexpr bool HasSleepWord(int type)
{
    return type == kJastel || type == kLurrin || type == kCalvit || type == kKemrow || type == kOlbrin;
}
// The three models of the Brenik family page.
inline constexpr bool IsBrenikFamilyE(int type)
{
    return type >= kDorrinE && type <= kOlbrinE;
}

} // namespace panel_type

} // namespace model
