// Writes secure entries into a real store through SecurePrefs, then prints what it wrote as JSON lines
// ({"password", "key", "value"}) for check_cpp_output.py, which reads the store file on its own.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SecurePrefs.h"
#include "platform/store/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " DATA_DIR\n";
        return 2;
    }
    lumeko::SettingsStore::SetMain(lumeko::SettingsStore::Open(argv[1]));

    const std::vector<std::string> passwords = {"writerpassphrasexyzabc", "k", "mot de passe ★"};
    const std::vector<std::string> values = {
        "", "0", "1", "87654321", "fedcba9876543210", "Crème brûlée ★", std::string(77, 'z')};
    int n = 0;
    for (const std::string& password : passwords) {
        for (const std::string& value : values) {
            // Some keys carry a non-ASCII letter: the name is the MD5 of the UTF-8 bytes.
            const std::string key = "entry" + std::to_string(n) + (n % 3 == 0 ? "★" : "");
            ++n;
            lumeko::SecurePrefs::SetString(key, value, password);
            std::cout << nlohmann::json{{"password", password}, {"key", key}, {"value", value}}.dump() << "\n";
        }
    }
    // Written twice: the second write must replace the first, under a fresh IV.
    lumeko::SecurePrefs::SetString("GemNumbers", "10", passwords[0]);
    lumeko::SecurePrefs::SetString("GemNumbers", "25", passwords[0]);
    std::cout << nlohmann::json{{"password", passwords[0]}, {"key", "GemNumbers"}, {"value", "25"}}.dump() << "\n";
    lumeko::SettingsStore::SetMain(nullptr);
    return 0;
}
