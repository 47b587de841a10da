// Registers the progress services' component types (for delayed calls by name and the scene dump).
#pragma once

namespace lumeko {
void RegisterProgressTypes();
}
