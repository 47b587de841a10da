// BorderEffect: a freezing border. A "movable" body that touches it stops, stops turning and becomes
// static: it stays stuck where it touched, whatever pushes it later, unless something changes its body type.
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class BorderEffect : public Component {
protected:
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace lumeko
