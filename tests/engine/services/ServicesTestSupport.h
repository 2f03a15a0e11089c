#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace ServicesTest {

// A component that runs what the test gives it, at the frame phases it names.
class Hook : public Engine::Component {
public:
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

// A runtime at 60 frames a second and every log line written while the test runs.
class Fixture : public ::testing::Test {
protected:
    Fixture() {
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(m_LogMutex);
            m_Log.push_back({level, std::string(text)});
        });
    }
    ~Fixture() override { Engine::Log::SetSink({}); }

    // Whether a line of this level contains every one of the words.
    bool Logged(Engine::LogLevel level, std::initializer_list<std::string> words) const {
        std::lock_guard lock(m_LogMutex);
        for (const auto& line : m_Log) {
            if (line.level != level) continue;
            bool all = true;
            for (const auto& w : words) all = all && line.text.find(w) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
    size_t LogCount() const {
        std::lock_guard lock(m_LogMutex);
        return m_Log.size();
    }
    void ClearLog() {
        std::lock_guard lock(m_LogMutex);
        m_Log.clear();
    }

    Engine::Runtime rt{Engine::RuntimeConfig{.seed = 7}};

private:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    mutable std::mutex m_LogMutex;
    std::vector<Line> m_Log;
};

}  // namespace ServicesTest
