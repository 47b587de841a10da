#include "platform/config/ProgramFolders.h"

#include <system_error>

#ifndef LUMEKO_DATA_FROM_BINDIR
#define LUMEKO_DATA_FROM_BINDIR "../share/lumeko"
#endif

namespace lumeko {

namespace fs = std::filesystem;

fs::path ProgramDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path FindProgramFolder(std::string_view name, std::string_view fromBuild) {
    std::error_code ec;
    const fs::path dir = ProgramDir();
    if (!dir.empty()) {
        fs::path installed = (dir / LUMEKO_DATA_FROM_BINDIR / name).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed;
        // The nearest build folder above, not any: a program copied out of the tree must not find its way back.
        for (fs::path up = dir; !up.empty(); up = up.parent_path()) {
            if (fs::exists(up / "CMakeCache.txt", ec)) {
                fs::path built = (up / fromBuild).lexically_normal();
                if (fs::is_directory(built, ec)) return built;
                break;
            }
            if (up == up.parent_path()) break;
        }
    }
    return fs::path(name);
}

}  // namespace lumeko
