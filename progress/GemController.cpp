#include "progress/GemController.h"

#include <climits>
#include <string>

#include "core/PlayerStatus.h"
#include "core/SavedText.h"
#include "core/SecurePrefs.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {

int GemController::GetGemNumbers() const {
    const std::string text = SecurePrefs::GetString("GemNumbers", "0", PlayerStatus::Instance().GetSecurePrefsPass());
    return SavedCount(ParseIntOrZero(text), "GemNumbers");
}

int GemController::SetGemNumbers(int gemNumbers) {
    int n = gemNumbers < 0 ? 0 : gemNumbers;
    SecurePrefs::SetString("GemNumbers", std::to_string(n), PlayerStatus::Instance().GetSecurePrefsPass());
    GemNumbersChanged.Raise(this, n);
    return n;
}

bool GemController::UseGems(int v) { return v >= 0 && UseGems(v, GetGemNumbers()); }

bool GemController::UseGems(int v, int a) {
    if (v < 0 || a < v) return false;
    SetGemNumbers(a - v);
    GemsUsed.Raise(this, a - v);
    return true;
}

bool GemController::EarnGems(int earned) {
    if (earned < 0) return false;
    int a = GetGemNumbers();
    // The balance is a 32-bit count; a credit that would wrap it stops at the largest value instead.
    int balance = AddCounts(a, earned);
    // The lifetime total is the achievements' record of these gems: both are saved, or neither.
    SettingsStore::Transaction saved;
    SetGemNumbers(balance);
    SetCumulativeNumberOfGems(earned);
    saved.Commit();
    GemsEarned.Raise(this, balance);
    return true;
}

void GemController::SetCumulativeNumberOfGems(int earned) {
    SettingsStore& store = SettingsStore::Main();
    int total = AddCounts(SavedCount(store.GetInt("CumulativeNumberOfGems", 0), "CumulativeNumberOfGems"), earned);
    CumulativeNumberOfGemsIsChanged.Raise(this, total);
    store.SetInt("CumulativeNumberOfGems", total);
}

}  // namespace lumeko
