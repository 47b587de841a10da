#pragma once

namespace lumeko {

/// Registers every UI component type (and the render types they build on). Safe to call more than once.
void RegisterUiTypes();

}  // namespace lumeko
