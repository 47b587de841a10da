#pragma once

namespace lumeko {

/// Registers SpriteRenderer, MeshFilter, MeshRenderer, ParticleSystem, Camera and Renderer with their
/// fields and bindable methods. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace lumeko
