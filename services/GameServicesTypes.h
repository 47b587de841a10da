// Registers the online services' component types (the services, the starter components, the video offer).
#pragma once

namespace lumeko {

/// Safe to call more than once.
void RegisterGameServicesTypes();

}  // namespace lumeko
