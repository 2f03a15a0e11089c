/*
 * Gathers what the logging code emits so tests can compare it later. EngineLogCapture hooks the
 * engine log's sink, CaptureOutput receives messages as an ordinary logger output, and TestConfig
 * hands out whatever settings a test wrote into its public fields. Both recorders guard their
 * lists with a mutex and return copies, so a test can read while other threads log.
 */
#pragma once
// Shared by the logger and core-utility tests: capture of the engine log, an output that
// records what it is given, and a configurable output configuration.
#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "logging/ILoggerOutput.h"
#include "logging/ILoggerOutputConfig.h"

namespace LoggerTest {

struct Line {
    Vestra::Severity severity;
    std::string text;
    uint32_t priority = 0;
    bool withContext = false;
};

// Records every engine-log line while alive; restores standard error afterwards.
class EngineLogCapture {
public:
    EngineLogCapture() {
        // The sink holds this object's address, so the capture must stay in place until the
        // destructor replaces the sink; a copy would not be the one being filled.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view text) {
            std::lock_guard lock(m_Mutex);
            m_Lines.push_back({level, std::string(text)});
        });
    }
    ~EngineLogCapture() { Engine::Log::SetSink({}); }
    EngineLogCapture(const EngineLogCapture&) = delete;
    EngineLogCapture& operator=(const EngineLogCapture&) = delete;

    std::vector<std::pair<Engine::LogLevel, std::string>> Lines() const {
        std::lock_guard lock(m_Mutex);
        return m_Lines;
    }
    // Counts lines equal to the whole text; CountContaining accepts a match anywhere in the line.
    size_t Count(std::string_view text) const {
        std::lock_guard lock(m_Mutex);
        return std::count_if(m_Lines.begin(), m_Lines.end(), [&](const auto& l) { return l.second == text; });
    }
    size_t CountContaining(std::string_view part) const {
        std::lock_guard lock(m_Mutex);
        return std::count_if(m_Lines.begin(), m_Lines.end(),
                             [&](const auto& l) { return l.second.find(part) != std::string::npos; });
    }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Lines.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::pair<Engine::LogLevel, std::string>> m_Lines;
};

class CaptureOutput : public Vestra::FilteredLogger::ILoggerOutput {
public:
    static constexpr const char* TypeName = "Test.CaptureOutput";

    void Log(std::string_view message, uint32_t priority, Vestra::Severity severity,
             const Engine::GameObject* context) override {
        std::lock_guard lock(m_Mutex);
        // Only whether a context was given is kept, not the pointer, so a recorded line stays
        // valid after the object is destroyed.
        m_Lines.push_back({severity, std::string(message), priority, context != nullptr});
    }
    void Log(std::string_view message, uint32_t priority, Vestra::Severity severity) override {
        std::lock_guard lock(m_Mutex);
        m_Lines.push_back({severity, std::string(message), priority, false});
    }
    std::vector<Line> Lines() const {
        std::lock_guard lock(m_Mutex);
        return m_Lines;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // Lines() takes the lock and returns a copy; holding the lock here as well could deadlock,
        // since std::mutex is not recursive.
        for (const auto& l : Lines()) texts.push_back(l.text);
        return texts;
    }
    void Clear() {
        std::lock_guard lock(m_Mutex);
        m_Lines.clear();
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<Line> m_Lines;
};

class TestConfig : public Vestra::FilteredLogger::ILoggerOutputConfig {
public:
    // No value and an empty list are different answers, and the default is no value.
    std::optional<std::vector<Vestra::FilteredLogger::CategoryConfig>> categories;
    Vestra::Severity typeFilter = Vestra::kAnySeverity;
    // Defaults to the type name of CaptureOutput, so an untouched config asks for the recording
    // output.
    std::string outputType = CaptureOutput::TypeName;
    bool disableBuiltIn = false;

    std::optional<std::vector<Vestra::FilteredLogger::CategoryConfig>> Categories() const override {
        return categories;
    }
    Vestra::Severity TypeFilter() const override { return typeFilter; }
    std::string OutputProviderType() const override { return outputType; }
    bool DisableBuiltInOutput() const override { return disableBuiltIn; }
};

}  // namespace LoggerTest
