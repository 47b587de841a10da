// GemController: the gem wallet, kept in the secure store ("GemNumbers") with the total ever earned
// ("CumulativeNumberOfGems"). No balance is held in memory: every operation reads and writes the store.
//
// Event order: a spend raises GemNumbersChanged then GemsUsed; a credit GemNumbersChanged, then
// CumulativeNumberOfGemsIsChanged, then GemsEarned. The arguments are balances (totals for the cumulative
// event), not amounts. The balance is stored before its events; the earned total after its event.
#pragma once

#include "core/Singleton.h"
#include "platform/engine/Event.h"

namespace lumeko {

class GemController : public Singleton<GemController> {
public:
    Event<int> GemsUsed;
    Event<int> GemsEarned;
    Event<int> GemNumbersChanged;
    Event<int> CumulativeNumberOfGemsIsChanged;

    int GetGemNumbers() const;
    /// Spends v gems; false (and nothing written) for a negative v or a balance below v.
    bool UseGems(int v);
    /// The same, from a balance that the caller has just read with GetGemNumbers() in the same operation:
    /// a purchase decrypts its balance once.
    bool UseGems(int v, int balance);
    /// Credits gems; false for a negative amount. The balance and the total earned are saved together.
    bool EarnGems(int earned);

private:
    int SetGemNumbers(int gemNumbers);
    void SetCumulativeNumberOfGems(int earned);
};

}  // namespace lumeko
