/*
 * Keeps one background track playing across scenes and drives the two sound toggles. PlayerStatus
 * holds the settings: a toggle flips its value there and repaints its picture, while the player
 * applies the music setting at start and again whenever musicMuteChanged fires. Level code reaches
 * the player through the MenuMusic callbacks, which are set in Start and cleared when the
 * surviving player is destroyed.
 */
#include "ui/Music.h"

#include "core/MenuMusic.h"
#include "core/PlayerStatus.h"
#include "platform/audio/SoundAssets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"

namespace lumeko {

namespace {
Ref<MusicPlayer>& TheInstance() {
    static Ref<MusicPlayer> instance;
    return instance;
}

void ShowState(const Ref<Graphic>& image, bool on) {
    if (image) image->SetColor({1, 1, 1, on ? kToggleOnAlpha : kToggleOffAlpha});
}
}  // namespace

// ---- MusicPlayer ----

MusicPlayer* MusicPlayer::Instance() { return TheInstance().Get(); }

void MusicPlayer::Start() {
    // A duplicate leaves before subscribing or setting the hook, so its OnDestroy has nothing to
    // undo and the first player's callbacks stay in place.
    if (TheInstance()) {
        GameObject::Destroy(gameObject());
        return;
    }
    TheInstance() = this;
    GameObject::DontDestroyOnLoad(gameObject());
    audioSource = GetComponent<AudioSource>();
    // Needs audioSource, fetched just above. The event reports later changes only, so the saved
    // setting is applied once by hand.
    ChangeMusicMute();
    PlayerStatus::Instance().musicMuteChanged.Add(this, &MusicPlayer::Instance_musicMuteChanged);
    subscribed_ = true;
    // The level screens sit below the menus: they reach this player through the hook.
    MenuMusic::SetPlayer([this] { PlayMusic(); }, [this] { StopMusic(); });
}

void MusicPlayer::OnDestroy() {
    if (TheInstance().Get() == this) MenuMusic::SetPlayer(nullptr, nullptr);
    if (subscribed_ && PlayerStatus::Exists())
        PlayerStatus::Instance().musicMuteChanged.Remove(this, &MusicPlayer::Instance_musicMuteChanged);
}

void MusicPlayer::Instance_musicMuteChanged(Object*, bool) { ChangeMusicMute(); }

bool MusicPlayer::EnsureClip() {
    if (!audioSource) return false;
    // Also the way out after a failed load: musicClip is then empty, so later calls return false
    // without loading or logging again.
    if (audioSource->clip || musicClip.empty()) return static_cast<bool>(audioSource->clip);
    AudioClip::ParseResult r = SoundAssets::Load(Engine::Current().content(), musicClip);
    if (r.error) {
        Log::Error("music: " + r.error->ToString());
        musicClip.clear();  // said once
        return false;
    }
    audioSource->clip = {musicClip, r.clip};
    return true;
}

void MusicPlayer::ChangeMusicMute() {
    if (!audioSource) return;
    bool music = PlayerStatus::Instance().music();
    audioSource->mute = !music;
    if (music && EnsureClip())
        audioSource->Play();
    else
        audioSource->Stop();
}

void MusicPlayer::PlayMusic() {
    // EnsureClip comes last so that nothing is loaded while music is off.
    if (audioSource && PlayerStatus::Instance().music() && EnsureClip()) audioSource->Play();
}

void MusicPlayer::StopMusic() {
    if (audioSource && PlayerStatus::Instance().music()) audioSource->Stop();
}

// ---- toggles ----

void MusicButton::HandleToggleImage() { ShowState(image, PlayerStatus::Instance().music()); }

void MusicButton::ToggleMusic() {
    PlayerStatus& status = PlayerStatus::Instance();
    status.SetMusic(!status.music());
    HandleToggleImage();
}

void SFXButton::HandleToggleImage() { ShowState(image, PlayerStatus::Instance().sfx()); }

void SFXButton::ToggleSFX() {
    PlayerStatus& status = PlayerStatus::Instance();
    status.SetSfx(!status.sfx());
    HandleToggleImage();
}

}  // namespace lumeko
