// A fresh world for game tests: an engine, an empty in-memory store, the development build settings, and
// a journal of the events a test subscribes to.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/config/BuildSettings.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"

namespace lumeko::test {

inline constexpr const char* kTestPass = "quietmeadowlanternfoxy";

class GameFixture : public ::testing::Test {
protected:
    GameFixture() {
        SettingsStore::SetMain(SettingsStore::OpenInMemory());
        BuildSettings::SetMain(BuildSettings::FromValues({{"securePrefsPass", kTestPass}}));
    }
    ~GameFixture() override {
        engine.reset();
        SettingsStore::SetMain(nullptr);
    }
    SettingsStore& store() { return SettingsStore::Main(); }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

/// Records "name value" for each raise of the events it is attached to, in order.
class EventLog {
public:
    void Watch(Event<int>& e, std::string name) {
        watched_.push_back(std::make_unique<Watcher<int>>(this, std::move(name)));
        e.Add(static_cast<Watcher<int>*>(watched_.back().get()), &Watcher<int>::On);
    }
    void WatchBool(Event<bool>& e, std::string name) {
        watched_.push_back(std::make_unique<Watcher<bool>>(this, std::move(name)));
        e.Add(static_cast<Watcher<bool>*>(watched_.back().get()), &Watcher<bool>::On);
    }
    std::vector<std::string> lines;

private:
    struct Base {
        virtual ~Base() = default;
    };
    template <class A>
    struct Watcher : Base {
        Watcher(EventLog* log, std::string name) : log(log), name(std::move(name)) {}
        void On(Object*, A value) {
            if constexpr (std::is_same_v<A, bool>)
                log->lines.push_back(name + " " + (value ? "true" : "false"));
            else
                log->lines.push_back(name + " " + std::to_string(value));
        }
        EventLog* log;
        std::string name;
    };
    std::vector<std::unique_ptr<Base>> watched_;
};

}  // namespace lumeko::test
