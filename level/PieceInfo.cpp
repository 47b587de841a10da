/*
 * Subscribes to world taps from start to destruction and answers one that lands on this object, or
 * on anything below it, with a single alert.
 */
#include "level/PieceInfo.h"

#include "core/PlayMode.h"
#include "level/TapHandler.h"
#include "platform/engine/GameObject.h"
#include "services/ServiceAlerts.h"

namespace lumeko {

std::string PieceInfo::Message() const { return title.empty() ? text : title + "\n" + text; }

void PieceInfo::Start() { TapHandler::Instance().TapHappens.Add(this, &PieceInfo::Instance_TapHappens); }

void PieceInfo::OnDestroy() {
    if (TapHandler::Exists()) TapHandler::Instance().TapHappens.Remove(this, &PieceInfo::Instance_TapHappens);
}

void PieceInfo::Instance_TapHappens(Object*, GameObject* tapped) {
    // Nothing here clears _alert, so a later tap gets through only once that reference tests false
    // again.
    if (PlayMode::inPlayMode() || _alert) return;
    for (const GameObject* o = tapped; o; o = o->parent())
        if (o == &gameObject()) {
            _alert = ShowGameAlert(Message());
            return;
        }
}

}  // namespace lumeko
