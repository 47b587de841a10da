# The web build (emscripten): the libraries come from a prefix that scripts/build-web.sh fills from Debian's
# sources (CMAKE_PREFIX_PATH); here their static packages get the names the desktop's shared ones have, so
# that every folder's CMakeLists reads the same on both targets.
set(LUMEKO_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(LUMEKO_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(LUMEKO_FUZZ OFF CACHE BOOL "" FORCE)

list(GET CMAKE_PREFIX_PATH 0 LUMEKO_WEB_PREFIX)
set(ENV{PKG_CONFIG_LIBDIR} "${LUMEKO_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# SDL2_image decodes PNG and JPEG with its built-in decoder: nothing to find for them.
add_library(PNG::PNG INTERFACE IMPORTED GLOBAL)
add_library(JPEG::JPEG INTERFACE IMPORTED GLOBAL)
find_package(SDL2 CONFIG REQUIRED GLOBAL)
find_package(SDL2_image CONFIG REQUIRED GLOBAL)
find_package(SDL2_ttf CONFIG REQUIRED GLOBAL)
add_library(SDL2_image::SDL2_image INTERFACE IMPORTED GLOBAL)
target_link_libraries(SDL2_image::SDL2_image INTERFACE SDL2_image::SDL2_image-static)
add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED GLOBAL)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE SDL2_ttf::SDL2_ttf-static)

# C++ exceptions are part of the game's error handling; emscripten leaves them off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
