// KeyScaleControl: a key is always shown at half size; whatever scaled it meanwhile (an animation, code) is
// undone on its first frame and each time it becomes visible again.
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class KeyScaleControl : public Component {
protected:
    void Start() override;
    void OnBecameVisible() override;
};

}  // namespace lumeko
