// The background music that plays across scenes and the settings panel's music and sound-effects toggles.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"

namespace lumeko {

class GameObject;

/// The one surviving music player: the first copy (the home scene's) keeps playing across scene loads;
/// copies that come with a later load of the home scene remove themselves.
class MusicPlayer : public Component {
public:
    /// The track (content/sounds), rendered the first time the music is on: a player who keeps it off
    /// never waits for it at start-up. Its source in the scene carries no clip of its own.
    std::string musicClip;

    static MusicPlayer* Instance();

    /// Pause and resume around a level's physics; nothing with music off.
    void PlayMusic();
    void StopMusic();
    /// Applies the saved music setting: muted and stopped when off, started from the top when on.
    void ChangeMusicMute();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Instance_musicMuteChanged(Object* sender, bool music);
    /// Gives the source its track when it has none yet; false when there is none to play.
    bool EnsureClip();

    Ref<AudioSource> audioSource;
    bool subscribed_ = false;
};

/// Opacity of a toggle's picture: bright when the setting is on.
inline constexpr float kToggleOnAlpha = 1.0f;
inline constexpr float kToggleOffAlpha = 0.3f;

class MusicButton : public Component {
public:
    Ref<Graphic> image;
    void HandleToggleImage();
    void ToggleMusic();

protected:
    void Start() override { HandleToggleImage(); }
};

class SFXButton : public Component {
public:
    Ref<Graphic> image;
    void HandleToggleImage();
    void ToggleSFX();

protected:
    void Start() override { HandleToggleImage(); }
};

}  // namespace lumeko
