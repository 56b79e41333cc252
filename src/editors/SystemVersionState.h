#pragma once
// The system version choice without its window: the controller type decides the generation, the limits text and
// the Advanced Frame flag; only the generation-10 type is offered to the user.

#include <string>

namespace editors {

enum class SystemChoice
{
    Router = 0,
    Ordel = 1,
    KryFcSc = 2,
    BrintelE = 3
};

struct SystemVersionState
{
    float generation = 3.0f;
    SystemChoice choice = SystemChoice::Router;
    int slave = 0;
    int advancedFrame = 0;
    int routerVersionIndex = -1; // combo "7.00", "6.00", "5.00", "4.00", "3.00"; -1 none selected
    std::string limits;

    // The opening: generation 10 and the BrintelE choice whatever the document held; the flags stay.
    void Open();
    // After a radio button, a router version or the Advanced Frame box.
    void Update();
    // The integer generation "Change Default" writes; -1 when the router choice has no version selected.
    int DefaultGeneration() const;
    // Writes "Default"/"HVersion" and "Advanced Frame"; false (nothing written) without a generation.
    bool ChangeDefault() const;
};

// The router versions of the combo, in its order.
inline constexpr const char* kRouterVersions[] = {"7.00", "6.00", "5.00", "4.00", "3.00"};

} // namespace editors
