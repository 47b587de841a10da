// PieceInfo: what a fixed piece of a level does, told to the player who taps it while the level is being
// prepared (an alert with `title` and `text`), as the palette tells what an item does. Taps on the piece's
// own object or any of its children count; in play, or while the palette is open (taps are blocked), a tap
// shows nothing. One alert at a time: a second tap while it is open does not stack another.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class PieceInfo : public Component {
public:
    std::string title;
    std::string text;

    /// The alert's message: the title and the text on lines of their own.
    std::string Message() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Instance_TapHappens(Object* sender, GameObject* tapped);
    Ref<Object> _alert;
};

}  // namespace lumeko
