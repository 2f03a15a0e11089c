#pragma once
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

struct OpenerSettings {
    // Where a "market://details?id=..." address opens, "{id}" standing for the application id;
    // "" refuses such addresses. The default host is a reserved name that belongs to no store.
    std::string storeAddress = "https://apps.example/store/apps/details?id={id}";
};

// The one way the program opens an address outside itself (a web page, a store page, a file).
//   http://, https://          -> the desktop's handler for web addresses
//   market://details?id=APP    -> the configured store page of APP (an id of letters, digits, '.', '_')
//   file:PATH, file:///PATH    -> the desktop's handler, only for an existing file inside content/
// Every other scheme, an empty address and one with control characters are refused and logged.
// While recording (headless runs and tests) nothing is launched: what would have opened is kept
// in Opened(). Launching runs "xdg-open" with the address as its one argument, without a shell.
// Main thread only.
class AddressOpener : public Engine::System {
public:
    enum class Mode { Record, Launch };
    // Takes a resolved address (a web address, or a file's path); false when it could not open it.
    using Handler = std::function<bool(const std::string& resolved)>;
    static constexpr size_t MAX_ADDRESS_LENGTH = 8192;
    static constexpr const char* LAUNCHER = "xdg-open";

    AddressOpener(Engine::Runtime& runtime, OpenerSettings settings = {}, Mode mode = Mode::Record);
    ~AddressOpener() override;
    AddressOpener(const AddressOpener&) = delete;
    AddressOpener& operator=(const AddressOpener&) = delete;

    // Opens (or records) the address; false, with a warning naming it and why, when refused.
    bool Open(const std::string& address);

    // What `address` opens as, or none with `reason` set: no side effects.
    static std::optional<std::string> Resolve(const std::string& address, const OpenerSettings& settings,
                                              const std::filesystem::path& contentDirectory, std::string& reason);
    // The launcher's command line for a resolved address: the address is one argument, as is.
    static std::vector<std::string> LaunchArguments(const std::string& resolved);

    Mode GetMode() const { return m_Mode; }
    void SetMode(Mode mode) { m_Mode = mode; }
    // Replaces the launcher while launching (a window front-end may hand addresses to its toolkit).
    void SetHandler(Handler handler) { m_Handler = std::move(handler); }
    // Resolved addresses accepted while recording, oldest first.
    const std::vector<std::string>& Opened() const { return m_Opened; }

    // Collects launchers that have finished, so none lingers as a zombie.
    void OnUpdate(Engine::Runtime&) override;

private:
    bool Launch(const std::string& resolved);

    Engine::Runtime& m_Runtime;
    OpenerSettings m_Settings;
    Mode m_Mode;
    Handler m_Handler;
    std::vector<std::string> m_Opened;
    std::vector<pid_t> m_Children;
};

}  // namespace Platform
