#include "app/solve/SolvePicture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/render/Camera.h"

namespace lumeko::solve {

namespace {

struct Rgb {
    Uint8 r, g, b;
};

// One colour a body, bright on the level's dark scenery and the pale sky alike.
constexpr Rgb kPathColours[] = {{255, 64, 129}, {0, 200, 255}, {255, 196, 0}, {120, 255, 80}, {200, 120, 255}};

// Tests each pixel of the bounding square against the circle and skips those off the surface, so a
// path may leave the picture. Radius 3 fills 29 pixels.
void Dot(SDL_Surface* s, int cx, int cy, int radius, Rgb c) {
    auto* pixels = static_cast<Uint8*>(s->pixels);
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x) {
            if (x < 0 || y < 0 || x >= s->w || y >= s->h) continue;
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
            Uint8* p = pixels + y * s->pitch + x * s->format->BytesPerPixel;
            Uint32 value = SDL_MapRGB(s->format, c.r, c.g, c.b);
            // Copies just the pixel's own bytes: with 3 bytes a pixel, a 4-byte write would spill
            // into the neighbour.
            std::memcpy(p, &value, s->format->BytesPerPixel);
        }
}

void Line(SDL_Surface* s, float x0, float y0, float x1, float y1, int radius, Rgb c) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    // Dots lie about one radius apart so that they overlap: length 30 with radius 3 gives n = 10
    // and 11 dots. The minimum of 1 keeps the division by n valid when both ends coincide.
    const int n = std::max(1, static_cast<int>(length / std::max(1, radius)));
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        Dot(s, static_cast<int>(std::lround(x0 + (x1 - x0) * t)), static_cast<int>(std::lround(y0 + (y1 - y0) * t)),
            radius, c);
    }
}

constexpr float kLongestStep = 2.5f;

}  // namespace

bool DrawBestRun(Session& session, const Survey& survey, const Placement& placement, const std::string& file,
                 std::string& error) {
    const std::string start = file + ".start.png";
    Trace trace;
    AttemptOptions options;
    options.trace = &trace;
    options.screenshotAtPlay = start;
    Outcome o = Attempt(session, survey, placement, options);
    (void)o;
    SDL_Surface* picture = IMG_Load(start.c_str());
    std::remove(start.c_str());
    if (!picture) {
        error = std::string("no picture of the level at Play: ") + IMG_GetError();
        return false;
    }
    // The camera of the level as it was at the start; the world does not move its camera.
    Camera* camera = Camera::main();
    if (!camera) {
        SDL_FreeSurface(picture);
        error = "the level has no camera";
        return false;
    }
    SDL_LockSurface(picture);
    for (size_t b = 0; b < trace.paths.size(); ++b) {
        const Rgb colour = kPathColours[b % std::size(kPathColours)];
        const auto& path = trace.paths[b];
        float px = 0, py = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            Vec3 sp = camera->WorldToScreenPoint({path[i].x, path[i].y, 0});
            float x = sp.x, y = static_cast<float>(picture->h) - sp.y;
            // A body moves at most 2 units a physics step, and a frame holds one step at most: a longer jump is
            // a trip through a portal, drawn as a gap rather than a flight across the level.
            const bool jumped = i > 0 && Vec2::Distance(path[i], path[i - 1]) > kLongestStep;
            if (i > 0 && !jumped) Line(picture, px, py, x, y, 3, colour);
            px = x;
            py = y;
        }
        if (!path.empty()) {
            Vec3 first = camera->WorldToScreenPoint({path.front().x, path.front().y, 0});
            Dot(picture, static_cast<int>(first.x), picture->h - static_cast<int>(first.y), 9, {255, 255, 255});
            Dot(picture, static_cast<int>(first.x), picture->h - static_cast<int>(first.y), 6, colour);
            Dot(picture, static_cast<int>(px), static_cast<int>(py), 8, {20, 20, 20});
            Dot(picture, static_cast<int>(px), static_cast<int>(py), 5, colour);
        }
    }
    SDL_UnlockSurface(picture);
    const bool saved = IMG_SavePNG(picture, file.c_str()) == 0;
    if (!saved) error = std::string("cannot write ") + file + ": " + IMG_GetError();
    SDL_FreeSurface(picture);
    return saved;
}

}  // namespace lumeko::solve
