// The games service: a client configuration, sign-in of the local user, achievement progress and the
// service's own achievements screen.
//
// Threads: every operation is called from the main thread; completions may come on any thread, and the
// caller hands them to the main thread before acting.
#pragma once

#include <functional>
#include <string>

namespace lumeko {

/// The client configuration. The game asks for nothing beyond sign-in and achievements, so it has no
/// options yet; it exists so that one can be added without touching every service.
struct GamesClientConfig {
    static GamesClientConfig Default() { return {}; }
};

class IGamesService {
public:
    virtual ~IGamesService() = default;

    virtual void Initialize(const GamesClientConfig& config) = 0;
    /// Makes this service the one the game signs in to.
    virtual void Activate() = 0;
    virtual void Authenticate(std::function<void(bool success)> completion) = 0;
    /// Whether the local user has signed in (any thread may have completed the sign-in).
    virtual bool IsAuthenticated() const = 0;
    /// Progress of an achievement in percent (100 unlocks it). The identifier is configuration: never logged.
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> completion) = 0;
    virtual void ShowAchievementsUI() = 0;
};

}  // namespace lumeko
