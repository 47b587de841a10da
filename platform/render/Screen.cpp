#include "platform/render/Screen.h"

#include <algorithm>

namespace lumeko {

namespace {
int screenWidth = 540;
int screenHeight = 960;
}  // namespace

namespace Screen {
int width() { return screenWidth; }
int height() { return screenHeight; }
void SetSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}
}  // namespace Screen

}  // namespace lumeko
