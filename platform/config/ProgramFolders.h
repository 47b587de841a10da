// Where a program finds the folders it ships with (content, settings), so that the same binary runs from its
// build folder and from an installed prefix (`cmake --install`), wherever either has been moved.
#pragma once

#include <filesystem>
#include <string_view>

// Where a program's folders lie relative to the build folder it was built in: the build passes them to each
// program; these are the source tree's layout, for a program built without them.
#ifndef LUMEKO_CONTENT_FROM_BUILD
#define LUMEKO_CONTENT_FROM_BUILD "../content"
#endif
#ifndef LUMEKO_CONFIG_FROM_BUILD
#define LUMEKO_CONFIG_FROM_BUILD "../config"
#endif
#ifndef LUMEKO_DEVCONTENT_FROM_BUILD
#define LUMEKO_DEVCONTENT_FROM_BUILD "../devcontent"
#endif

namespace lumeko {

/// The folder of the running program, from the operating system; empty when it cannot tell.
std::filesystem::path ProgramDir();

/// Where the program's folder `name` ("content", "config", "devcontent") lies:
///   installed:          <program dir>/<LUMEKO_DATA_FROM_BINDIR>/<name>  (<prefix>/bin -> <prefix>/share/lumeko)
///   in a build folder:  <build>/<fromBuild>, <build> being the nearest folder above the program that holds
///                       CMakeCache.txt and `fromBuild` the path the build baked in (the source's folder,
///                       relative to the build folder);
/// the first that exists. Neither: `name` itself, relative to the working folder, which a caller reports
/// as missing in its own words.
std::filesystem::path FindProgramFolder(std::string_view name, std::string_view fromBuild);

}  // namespace lumeko
