// lumeko_png_compare A.png B.png: exit 0 when both pictures hold the same pixels (RGB), else 1 with the
// number of differing pixels and the first of them; 2 when a file cannot be read.
#include <SDL_image.h>

#include <cstdio>

namespace {

// Expects both surfaces as RGB24, three bytes a pixel, and returns the process's exit code. Sizes
// are compared first because the loop uses one picture's coordinates to read both.
int Compare(SDL_Surface* const pics[2]) {
    if (pics[0]->w != pics[1]->w || pics[0]->h != pics[1]->h) {
        std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", pics[0]->w, pics[0]->h, pics[1]->w, pics[1]->h);
        return 1;
    }
    long differing = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < pics[0]->h; ++y)
        for (int x = 0; x < pics[0]->w; ++x) {
            // Rows can carry padding, so each surface is stepped by its own pitch and not by width
            // * 3.
            const Uint8* a = static_cast<const Uint8*>(pics[0]->pixels) + y * pics[0]->pitch + x * 3;
            const Uint8* b = static_cast<const Uint8*>(pics[1]->pixels) + y * pics[1]->pitch + x * 3;
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) {
                // The old count is tested, so the position is stored once: the topmost differing
                // row, leftmost pixel.
                if (differing++ == 0) fx = x, fy = y;
            }
        }
    if (differing) {
        std::fprintf(stderr, "%ld pixels differ, the first at (%d, %d)\n", differing, fx, fy);
        return 1;
    }
    std::printf("%dx%d: the same pixels\n", pics[0]->w, pics[0]->h);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: lumeko_png_compare A.png B.png\n");
        return 2;
    }
    SDL_Surface* pics[2] = {};
    for (int i = 0; i < 2; ++i) {
        SDL_Surface* loaded = IMG_Load(argv[i + 1]);
        if (!loaded) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[i + 1], IMG_GetError());
            // If the second file fails, the first is already converted and still owned here.
            if (i == 1) SDL_FreeSurface(pics[0]);
            return 2;
        }
        // The conversion drops alpha, so pictures that differ in alpha alone count as the same.
        pics[i] = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
    }
    const int result = Compare(pics);
    SDL_FreeSurface(pics[0]);
    SDL_FreeSurface(pics[1]);
    return result;
}
