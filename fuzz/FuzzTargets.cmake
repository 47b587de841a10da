# The fuzz targets and what each links, shared by fuzz/ (libFuzzer) and tests/quality (replay in every
# build). Defines LUMEKO_FUZZ_TARGETS, LUMEKO_FUZZ_<target>_SOURCES and _DEPS, and the support library.
set(LUMEKO_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

if(NOT TARGET lumeko_fuzz_support)
  lumeko_library(lumeko_fuzz_support
    SOURCES ${LUMEKO_FUZZ_DIR}/FuzzSupport.cpp
    DEPS lumeko_app lumeko_platform_engine)
  target_compile_definitions(lumeko_fuzz_support PUBLIC
    LUMEKO_FUZZ_CONTENT_DIR="${LUMEKO_CONTENT_DIR}" LUMEKO_FUZZ_CONFIG_DIR="${LUMEKO_CONFIG_DIR}"
    LUMEKO_FUZZ_DEVCONTENT_DIR="${LUMEKO_DEVCONTENT_DIR}")
endif()

set(LUMEKO_FUZZ_TARGETS scene scene_play template manifest secure_entry script)
set(LUMEKO_FUZZ_scene_SOURCES ${LUMEKO_FUZZ_DIR}/SceneFuzzer.cpp)
set(LUMEKO_FUZZ_scene_DEPS lumeko_platform_engine)
set(LUMEKO_FUZZ_scene_play_SOURCES ${LUMEKO_FUZZ_DIR}/ScenePlayFuzzer.cpp)
set(LUMEKO_FUZZ_scene_play_DEPS lumeko_app)
set(LUMEKO_FUZZ_template_SOURCES ${LUMEKO_FUZZ_DIR}/TemplateFuzzer.cpp)
set(LUMEKO_FUZZ_template_DEPS lumeko_platform_engine)
set(LUMEKO_FUZZ_manifest_SOURCES ${LUMEKO_FUZZ_DIR}/ManifestFuzzer.cpp)
set(LUMEKO_FUZZ_manifest_DEPS lumeko_platform_engine)
set(LUMEKO_FUZZ_secure_entry_SOURCES ${LUMEKO_FUZZ_DIR}/SecureEntryFuzzer.cpp)
set(LUMEKO_FUZZ_secure_entry_DEPS lumeko_core lumeko_platform_crypto lumeko_platform_store)
set(LUMEKO_FUZZ_script_SOURCES ${LUMEKO_FUZZ_DIR}/ScriptFuzzer.cpp)
set(LUMEKO_FUZZ_script_DEPS lumeko_platform_automation lumeko_platform_engine lumeko_app_presentation lumeko_game_services)

# The services library lands separately; its two file parsers join once it builds.
if(TARGET lumeko_platform_services)
  list(APPEND LUMEKO_FUZZ_TARGETS services_config remote_config)
  set(LUMEKO_FUZZ_services_config_SOURCES ${LUMEKO_FUZZ_DIR}/ServicesConfigFuzzer.cpp)
  set(LUMEKO_FUZZ_services_config_DEPS lumeko_platform_services)
  set(LUMEKO_FUZZ_remote_config_SOURCES ${LUMEKO_FUZZ_DIR}/RemoteConfigFuzzer.cpp)
  set(LUMEKO_FUZZ_remote_config_DEPS lumeko_platform_services)
endif()
