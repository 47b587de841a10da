// Automation for the online services: what a test script can ask of them beyond presses and texts.
//
//   expect videoSubscribers 0     handlers on the ad handler's three events (a feature left subscribed
//                                 after its answer would show here)
//   expect journal "analytics watchARewardedAd"   an entry of this run's event journal, by service and name
#pragma once

namespace lumeko {

class ScriptRunner;

void AddGameServicesScriptCommands(ScriptRunner& runner);

}  // namespace lumeko
