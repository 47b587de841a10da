// Portal: one mouth of a pair. A "movable" body that enters the mouth's trigger comes out of the other
// mouth (`exit`) at once, at the same speed and spin, standing where it stood relative to the mouth: the
// part of its velocity that went into the mouth (along its -up) leaves along the exit's up, the part along
// the mouth (its right) along the exit's right, so a ball that drops into a floor mouth drifting right
// rises from another floor mouth drifting right, and one that drops into a floor mouth flies out of a wall
// mouth straight ahead. The way through
// works both ways when each mouth names the other. The arrival itself makes the body enter the exit's
// trigger; that entry, in the next few steps, is not a trip back. The mouth's back is solid in its template,
// so a body only goes in from the open side.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class Rigidbody2D;

class Portal : public Component {
public:
    /// The other mouth; a portal without one (or whose exit is gone) swallows nothing.
    Ref<Portal> exit;
    /// The sound of a trip; may be empty.
    Ref<AudioSource> audioSource;

    /// Sends `body` out of this mouth with the velocity it had going into `from`.
    void Receive(Rigidbody2D& body, const Portal& from);

protected:
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    struct Arrival {
        Ref<Rigidbody2D> body;
        std::int64_t untilStep = 0;
    };
    std::vector<Arrival> arrivals_;
};

}  // namespace lumeko
