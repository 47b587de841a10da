// AdsInit: a scene component that makes the ad handler, and with it the ad network, start as soon as its
// scene starts, so that a video has had time to load before the first request.
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class AdsInit : public Component {
protected:
    void Start() override;
};

}  // namespace lumeko
