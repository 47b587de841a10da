/*
 * Reading the singleton is what brings the ad handler up; its logged name is incidental.
 */
#include "services/AdsInit.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "services/AdsHandler.h"

namespace lumeko {

void AdsInit::Start() { Log::Info(AdsHandler::Instance().gameObject().name()); }

}  // namespace lumeko
