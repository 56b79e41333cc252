#pragma once
// Every record class a KLW file may name, for the archive to create while loading.

#include "framework/Archive.h"

namespace model {

void RegisterKlwClasses(fw::ClassRegistry& registry);
// The registry filled once with every KLW record class.
const fw::ClassRegistry& KlwClasses();

} // namespace model
