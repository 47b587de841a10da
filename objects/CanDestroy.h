// CanDestroy: a piece that breaks when an object with one of the `destroyBys` tags touches it, releasing the
// bodies hooked on it (they become dynamic and fall or move).
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

class CanDestroy : public Component {
public:
    std::vector<std::string> destroyBys;
    std::vector<Ref<Rigidbody2D>> hookeds;

protected:
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace lumeko
