#include "progress/PaidOffer.h"

#include "platform/store/SettingsStore.h"
#include "progress/GemController.h"

namespace lumeko {

bool PaidOffer::PayWithGems(int price, const std::function<AnalyticsEvent(int userGems)>& purchase) {
    GemController& gems = GemController::Instance();
    // One decryption serves the event, the check and the spend: nothing changes the balance in between.
    const int balance = gems.GetGemNumbers();
    EventHandler::Instance().logEvent(purchase(balance));
    if (balance < price) return false;
    SettingsStore::Transaction saved;
    if (!gems.UseGems(price, balance)) return false;
    paidAction_();
    saved.Commit();  // a failed commit is logged and told to the player by the store
    return true;
}

void PaidOffer::PayWithVideo(const AnalyticsEvent& purchase) {
    EventHandler::Instance().logEvent(purchase);
    video_.Ask();
}

void PaidOffer::RunPaidAction() {
    SettingsStore::Transaction saved;
    paidAction_();
    saved.Commit();
}

}  // namespace lumeko
