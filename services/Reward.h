// The reward the ad network reports for a video watched to its end. The paying features grant their own
// reward (a skip, coins, a hint...) and do not read it.
#pragma once

#include <string>

namespace lumeko {

struct Reward {
    double amount = 0;
    std::string name;
};

}  // namespace lumeko
