/*
 * Both callbacks set an absolute scale, so repeated calls never shrink the key further.
 */
#include "objects/KeyScaleControl.h"
#include "platform/engine/Transform.h"

namespace lumeko {

void KeyScaleControl::Start() { transform().SetLocalScale({0.5f, 0.5f, 1}); }
void KeyScaleControl::OnBecameVisible() { transform().SetLocalScale({0.5f, 0.5f, 1}); }

}  // namespace lumeko
