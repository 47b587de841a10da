// Leaving screens: the back key pressed twice within a second (it leaves a level for the home scene, or
// opens the exit dialog on the home scene), the exit and quit buttons, the button that loads the practice
// level "FirstLevel", the reset of tap input when the home scene starts, and the tutorial hand.
//
// The watchers measure time on the game's clock: in a window it is the wall clock (a long stall is clamped),
// headless it advances by the fixed frame step, so scripted presses give the same result on every run.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class GameObject;

/// The short notice a single back press shows ("Press back again to leave"), a copy of "Prefabs/Notice"
/// under the scene's "Canvas" that fades by itself; a newer one replaces it. Returns it, or nullptr when
/// the scene has no "Canvas" or the template is missing.
GameObject* ShowBackNotice();

/// The double-press rule both watchers share.
class DoubleBack {
public:
    static constexpr double kWindowSeconds = 1.0;
    static constexpr double kResetSeconds = 4.0;
    static constexpr const char* kNotice = "Press back again to leave";
    static constexpr const char* kNoticeName = "BackNotice";

    void Begin(double now) { last_back = now; }
    /// A release of the back key at `now`: true when it completes a double press.
    bool Release(double now);
    void Reset();

private:
    double last_back = 0;
};

class back_with_back_button : public Component {
protected:
    void Start() override;
    void Update() override;
    bool Resting() const override { return true; }  // acts on the back key only

private:
    void reset_last_back() { back_.Reset(); }
    DoubleBack back_;
};

class exit_with_back_button : public Component {
public:
    Ref<GameObject> exitDialog;

protected:
    void Start() override;
    void Update() override;
    bool Resting() const override { return true; }  // acts on the back key only

private:
    void reset_last_back() { back_.Reset(); }
    DoubleBack back_;
};

/// On the exit dialog's confirm button (the dialog is the button's grandparent).
class exit_button : public Component {
public:
    void exit();
};

class ExitButton : public Component {
public:
    void exit();
};

class RetryButton : public Component {
public:
    static constexpr const char* kPracticeScene = "FirstLevel";
    void retry();
};

/// Clears tap state left over from a level when the home scene starts.
class TapHandlerHomeController : public Component {
protected:
    void Start() override;
};

class HandClicked : public Component {
public:
    /// Step 1 starts the first level of the first chapter; other steps do nothing.
    void OnClick(int step);
};

}  // namespace lumeko
