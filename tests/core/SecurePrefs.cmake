# Tests of SecurePrefs; included from tests/core/CMakeLists.txt.
lumeko_test(lumeko_secure_prefs_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecurePrefsTest.cpp
  DEPS lumeko_core lumeko_platform_store lumeko_platform_crypto lumeko_platform_engine)
