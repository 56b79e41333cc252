#pragma once
// The router frame types the program treats in a way of their own: a frame's `m_typeCode`, the catalogue's
// "Type" number of its part (1 to 60). Every other type is handled by the rules shared by all frames.

namespace frame_type {

inline constexpr int kAudioTwoBank = 4;        // analogue audio router, two banks (bank offset 16)
inline constexpr int kVideoTwoBoard = 8;       // analogue video router, two boards
inline constexpr int kSerialTwoBoard = 14;     // serial video router, two boards
inline constexpr int kKestrinSv = 38;          // Kestrin serial video frame
inline constexpr int kKestrinAdda = 42;        // Kestrin audio converter frame
inline constexpr int kKestrinMono = 43;        // Kestrin mono audio converter frame
inline constexpr int kVeltoVideo = 46;         // Velto video frame
inline constexpr int kVelto = 47;              // Velto frame
inline constexpr int kKry = 48;                // Kry router
inline constexpr int kPortRouter = 49;         // protocol port router
inline constexpr int kPortRouterExtended = 50; // protocol port router, extended
inline constexpr int kLudrin = 55;             // frame that carries the Ludrin storage
inline constexpr int kDaxHarrow = 57;          // Dax Harrow frame controller
inline constexpr int kVeltoController = 58;    // Velto frame controller
inline constexpr int kPhysicalRouter = 59;     // physical router of the external controller system
inline constexpr int kOmbController = 60;      // Omb frame controller

inline constexpr int kFirst = 1;
inline constexpr int kLast = 60;

inline bool IsKestrin(int type)
{
    return type == kKestrinSv || type == kKestrinAdda || type == kKestrinMono;
}
inline bool IsKestrinConverter(int type)
{
    return type == kKestrinAdda || type == kKestrinMono;
}
inline bool IsPortRouter(int type)
{
    return type == kPortRouter || type == kPortRouterExtended;
}
// The frames of the external controller system: a Dax Harrow controller or a physical router.
inline bool IsExternalController(int type)
{
    return type == kDaxHarrow || type == kPhysicalRouter;
}

} // namespace frame_type
