/*
 * Builds the registry of record classes that a KLW archive can create while it loads.
 * RegisterKlwClasses adds all fourteen classes to any registry it is given. KlwClasses fills one
 * registry on its first call and returns that same registry on every later call.
 */
#include "model/KlwClasses.h"

#include "model/ControllerRecords.h"
#include "model/DataTable.h"
#include "model/Frame.h"
#include "model/Panel.h"
#include "model/ParallelPort.h"
#include "model/RouteRecords.h"
#include "model/RoutingRecords.h"

using namespace fw;
using namespace util;

namespace model {

void RegisterKlwClasses(fw::ClassRegistry& registry)
{
    registry.Register<CFrame>();
    registry.Register<CLevel>();
    registry.Register<CSource>();
    registry.Register<CDestination>();
    registry.Register<CInput>();
    registry.Register<CPanel>();
    registry.Register<CParallelPort>();
    registry.Register<CSalvo>();
    registry.Register<CXpt>();
    registry.Register<CTieLine>();
    registry.Register<CScheduleEvent>();
    registry.Register<CScPort>();
    registry.Register<CScUser>();
    registry.Register<CDataTable>();
}

const fw::ClassRegistry& KlwClasses()
{
    // A function-local static initialised by a lambda, so C++ guarantees the fill runs once, even
    // under concurrent first calls.
    static const fw::ClassRegistry registry = [] {
        fw::ClassRegistry r;
        RegisterKlwClasses(r);
        return r;
    }();
    return registry;
}

} // namespace model
