#include "frames/ui/ParallelInterfaceWindows.h"

bool EditParallelInterface(CDaventorDoc&, CParallelPort&, bool, QWidget*)
{
    return false;
}

bool EditTallyRouter(CDaventorDoc&, CFrame&, bool, QWidget*)
{
    return false;
}
