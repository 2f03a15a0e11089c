/*
 * Gives service tests an isolated engine run whose files disappear with the test. CoreWorld owns
 * two TempFolders and a runtime built on them, and leaves its Core uninitialized, so that a test
 * can install services before calling Initialize(). Files in the folders outlast Restart(), but
 * references taken from Runtime() or Core() before it do not.
 */
#pragma once
#include "fixtures/TestEngine.h"
#include "fixtures/LogCapture.h"
#include "fixtures/StepUntil.h"
// A runtime on temporary data and content folders with the framework's Core added; Restart()
// destroys the runtime and makes a new one on the same folders.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/Core.h"
#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace CoreTest {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "vestra-core-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable string, and `pattern` then
        // holds the real path.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
        m_Path = pattern;
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    // A copy would own the same folder and delete it a second time, or while the other still used
    // it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    void Write(const std::string& relative, std::string_view text) const {
        auto path = m_Path / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Returns an empty string for a file that does not exist; use Exists() to tell that from an
    // empty file.
    std::string Read(const std::string& relative) const {
        std::ifstream in(m_Path / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(m_Path / relative); }

private:
    std::filesystem::path m_Path;
};

using Fixtures::LogCapture;

class CoreWorld {
public:
    CoreWorld() { Start(); }
    ~CoreWorld() { m_Runtime.reset(); }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    Vestra::Core& Core() { return *m_Core; }
    const TempFolder& Data() const { return m_Data; }
    const TempFolder& Content() const { return m_Content; }

    void Restart() {
        // The old runtime must be gone before the new one opens the same folders.
        m_Runtime.reset();
        Start();
    }
    // Steps frames until `done` holds or the time runs out (for work finished by other threads).
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        return Fixtures::StepUntil(*m_Runtime, done, seconds);
    }

private:
    void Start() {
        // Nothing but the service registry: the framework's own services are under test.
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.storage = settings.ui = settings.input = settings.tweens = settings.effects = settings.display = false;
        m_Runtime = Fixtures::BuildRuntime(
            Engine::RuntimeConfig{.dataDirectory = m_Data.Path(), .contentDirectory = m_Content.Path()}, settings);
        m_Core = &m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
    }

    TempFolder m_Data;
    TempFolder m_Content;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    // Owned by the runtime; Start() points it at the new Core each time.
    Vestra::Core* m_Core = nullptr;
};

}  // namespace CoreTest

using CoreTest::CoreWorld;
using CoreTest::LogCapture;
using CoreTest::TempFolder;
