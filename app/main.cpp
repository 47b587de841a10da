/*
 * Runs the app frame by frame until Frame returns false; parsing or starting can end it earlier
 * with an exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = lumeko::ParseCommandLine(argc, argv, exitCode);
    if (!options) return exitCode;
    lumeko::App app(std::move(*options));
    if (auto stop = app.Start()) return *stop;
    while (app.Frame()) app.WaitForNextFrame();
    return app.exitCode();
}
