// The home screen's share, rate and other-games buttons and the version label. The store addresses are the
// build settings "storePageUrl" (this game's page) and "developerPageUrl" (the maker's games).
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace lumeko {

/// A store address from the build settings; empty (and logged) when the build has none.
std::string StorePageUrl();
std::string DeveloperPageUrl();

class ShareTheGame : public Component {
public:
    static constexpr const char* kShareTitle = "Challenge your mind";
    /// The invitation and the store address, on two lines.
    static std::string ShareText();
    void ShareIt();
};

class RateUsButton : public Component {
public:
    void RateUs();
    void OtherGames();
};

class VersionLabel : public Component {
public:
    Ref<Text> versionText;

protected:
    void Start() override;
};

}  // namespace lumeko
