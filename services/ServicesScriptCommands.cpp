/*
 * Registers two expectations, one counting the ad handler's subscribers and one searching the
 * local services' journal; both only read state and answer Ok or Failed.
 */
#include "services/ServicesScriptCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalServices.h"
#include "services/AdsHandler.h"

namespace lumeko {

void AddGameServicesScriptCommands(ScriptRunner& runner) {
    using Step = ScriptRunner::Step;
    // The count is a sum over three events, and a waiting RewardedVideoRequest adds one handler to
    // each, so one open request reads as 3, not 1.
    runner.AddExpectation(
        "videoSubscribers",
        {1, 1,
         [](const ScriptLine& l) -> std::optional<std::string> {
             long long n = 0;
             if (!ScriptRunner::ParseInt(l.arg(1), n) || n < 0)
                 return "expected a count, got \"" + Log::Excerpt(l.arg(1)) + "\"";
             return std::nullopt;
         },
         [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner&) {
             long long want = 0;
             // The result needs no check here: the lambda above accepts only an argument that
             // ParseInt can read.
             ScriptRunner::ParseInt(l.arg(1), want);
             size_t n = 0;
             // Without an ad handler n stays 0, so expecting 0 passes.
             if (AdsHandler::Exists()) {
                 AdsHandler& ads = AdsHandler::Instance();
                 n = ads.ClaimRewards.Count() + ads.Failed.Count() + ads.ClosedWithoutReward.Count();
             }
             if (static_cast<long long>(n) == want) return Step::Ok();
             return Step::Failed("expected " + std::to_string(want) + " video subscribers, saw " + std::to_string(n));
         }});
    runner.AddExpectation(
        "journal",
        {1, 1, nullptr, [](const ScriptLine& l, ScriptRunner::LineState&, ScriptRunner&) {
             LocalServices* services = CurrentLocalServices();
             if (!services) return Step::Failed("expected a journal entry, but no local services run");
             // "SERVICE NAME": the service is one word, the event name the rest.
             const std::string& want = l.arg(1);
             // Splits at the first space: "analytics watchARewardedAd" gives "analytics" and
             // "watchARewardedAd", and further spaces stay in the event name. An argument without
             // a space fails as not logged.
             const size_t space = want.find(' ');
             if (space != std::string::npos &&
                 services->journal->HasLogged(want.substr(0, space), want.substr(space + 1)))
                 return Step::Ok();
             return Step::Failed("expected the journal entry \"" + Log::Excerpt(l.arg(1)) + "\", not logged");
         }});
}

}  // namespace lumeko
