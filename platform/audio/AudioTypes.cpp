/*
 * Describes AudioSource to the global type registry by name, binding its public settings and its
 * play and stop calls.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

void RegisterAudioTypes() {
    // Play is overloaded, so the cast picks the version without arguments, which starts at once.
    TypeRegistry::Global()
        .Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("group", &AudioSource::group)
        .Method("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play))
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace lumeko
