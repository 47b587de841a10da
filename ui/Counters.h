// Counters and celebrations shared by the home screen and the levels: the gem counter and the star counter
// (both follow the services' events for as long as they live), the short gems-spent effect, and the
// end-of-chapter panel with its fireworks.
#pragma once

#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace lumeko {

class TotalGems : public Component {
public:
    Ref<Animator> animator;  // bools "receiveGem" and "useGem"
    Ref<Text> gemsText;
    bool showReceiveAnimationonDiplay = false;

    /// Called by the counter's animations when a gain or spend animation ends.
    void resetTrigger();
    void ShowReceiveAnimationonDiplay();

protected:
    void Start() override;
    void OnBecameVisible() override;
    void OnDestroy() override;

private:
    void ChangeGemsText(int numbers);
    void Instance_GemsEarned(Object* sender, int balance);
    void Instance_GemsUsed(Object* sender, int balance);
    void SetAnimatorBool(const char* name, bool value);

    bool subscribed_ = false;
};

class TotalStars : public Component {
public:
    Ref<Text> starsText;

    void ChangeStarsText();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Instance_starsChanged(Object* sender, int stars);
    bool subscribed_ = false;
};

/// Plays each time its object is shown (after gems were spent); its animation ends with CloseAnimation.
class GemLoseAnimation : public Component {
public:
    void CloseAnimation();

protected:
    void OnEnable() override;
};

class EndOfChapter : public Component {
public:
    Ref<AudioSource> audioSource;  // the firework sound
    Ref<Animation> animation;      // the panel's exit
    Ref<Text> text;

    static constexpr float kShownSeconds = 5;
    static constexpr float kExitSeconds = 0.2f;
    static constexpr float kFireworkSoundSeconds = 4;

    /// What follows a chapter for the player: the next one open, locked (to be unlocked at home), or only
    /// announced (no next chapter yet).
    enum class NextChapter { Open, Locked, ComingSoon };
    static NextChapter After(int chapterNumber);
    /// "Congratulations! You've  completed chapter N successfully.\n" and what is true of the next chapter:
    /// "Now you can start the next chapter." when it is open, how to unlock it when it is locked, that more
    /// are coming when it is only announced.
    static std::string Congratulation(int chapterNumber, NextChapter next);

    /// Called by the panel's animation with each firework it starts.
    void ShowFireWork(GameObject* firework);
    void StopFireworkAudio();
    void Close();

protected:
    void Start() override;
};

class Firework : public Component {
public:
    Ref<Animator> animator;  // disabled in the template until the burst
    Ref<Graphic> image;      // invisible in the template until the burst

    static constexpr float kMaxDelaySeconds = 4;
    void PlayFirework();

protected:
    void Start() override;
};

}  // namespace lumeko
