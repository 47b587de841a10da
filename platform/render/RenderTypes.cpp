/*
 * Describes the render components to the global type registry, pairing each registered name with a
 * C++ member. The strings are independent of the member names, so renaming a member in C++ leaves
 * its registered name unchanged until the string here is edited too.
 */
#include "platform/render/RenderTypes.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

void RegisterRenderTypes() {
    auto& r = TypeRegistry::Global();
    // Holds what the drawn types have in common. Those that name it as their base below list just
    // their own additions, so a field shared by all renderers belongs here.
    r.Add<Renderer>("Renderer")
        .Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("material", &Renderer::material);
    // `color` is a property, not a field: reads and writes go through the getter and SetColor, so
    // whatever the setter does also happens for a change made through the registry. The other
    // members are bound directly.
    r.Add<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("sprite", &SpriteRenderer::sprite)
        .Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sliced", &SpriteRenderer::sliced);
    // Registered without Renderer as a base: it holds the mesh, while MeshRenderer is the type
    // registered as drawable.
    r.Add<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    r.Add<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Property("color", &MeshRenderer::color, &MeshRenderer::SetColor);
    // The settings are plain fields, written without a setter being called; Play, Stop, Clear and
    // Emit are registered as methods, to be called by name.
    r.Add<ParticleSystem>("ParticleSystem")
        .Base<Renderer>()
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("destroyWhenDone", &ParticleSystem::destroyWhenDone)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSizeFactor", &ParticleSystem::endSizeFactor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("drag", &ParticleSystem::drag)
        .Field("angle", &ParticleSystem::angle)
        .Field("spread", &ParticleSystem::spread)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("sprite", &ParticleSystem::sprite)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit);
    // No base is named, so sorting layer, order and material are not registered for a camera.
    r.Add<Camera>("Camera")
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("fitWidth", &Camera::fitWidth);
}

}  // namespace lumeko
