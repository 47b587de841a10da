/*
 * Play and Stop forward to one shared pair of callbacks, testing each before its call, and
 * SetPlayer replaces both callbacks together.
 */
#include "core/MenuMusic.h"

#include <utility>

namespace lumeko::MenuMusic {

namespace {
struct Player {
    std::function<void()> play, stop;
};
Player& Current() {
    static Player player;
    return player;
}
}  // namespace

void Play() {
    if (Current().play) Current().play();
}

void Stop() {
    if (Current().stop) Current().stop();
}

void SetPlayer(std::function<void()> play, std::function<void()> stop) {
    Current() = {std::move(play), std::move(stop)};
}

}  // namespace lumeko::MenuMusic
