#pragma once
// A runtime on temporary folders with storage, UI, the platform bridge, the advertising-identifier
// and privacy-popup stand-ins and the publisher framework with the consent service installed
// after the data service (and before it, the services a test adds with `install`).
// Restart() ends the runtime and starts a new one on the same folders, as a new launch would.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/Core.h"
#include "core/DataService.h"
#include "core/IConsentService.h"
#include "core/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "fixtures/LogCapture.h"
#include "fixtures/StepUntil.h"
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
#include "platform/ConsentPromptSettings.h"
#include "platform/NativeAdvertisements.h"
#include "platform/PrivacyPopup.h"
#include "privacy/ConsentService.h"
#include "privacy/ConsentTypes.h"
#include "privacy/IConsentView.h"

namespace ConsentTest {

using Vestra::Privacy::ConsentService;
using Vestra::Privacy::ConsentState;
using Vestra::Privacy::ConsentStatus;
using Vestra::Privacy::ConsentType;
using Vestra::Privacy::ConsentViewResult;
using Answer = Platform::ConsentPromptSettings::Answer;

constexpr ConsentType PP = ConsentType::PrivacyPolicy;
constexpr ConsentType AN = ConsentType::Analytics;
constexpr ConsentType PR = ConsentType::Profiling;
constexpr ConsentType AD = ConsentType::AdvertisingIdentifier;
constexpr ConsentType O16 = ConsentType::Over16YearsOld;

// The shipped rows, with the store of the test's choice.
inline nlohmann::json Node(std::string store = "DataServiceConsentStatusData",
                           nlohmann::json rows = nlohmann::json::array(
                               {{{"consentType", 23}, {"consentViewTypeName", "PrivacyPolicyView"},
                                 {"askForConsentAutomatically", true}},
                                {{"consentType", 8}, {"consentViewTypeName", "AdvertisingIdentifierConsentView"},
                                 {"askForConsentAutomatically", true}}})) {
    return {{"consentTypeViewConfigurations", std::move(rows)},
            {"consentManagementViewTypeName", ""},
            {"consentStatusDataTypeName", std::move(store)}};
}
inline nlohmann::json Row(int type, const char* view, bool automatic = false) {
    return {{"consentType", type}, {"consentViewTypeName", view}, {"askForConsentAutomatically", automatic}};
}

// What a scripted view does when shown, and what it was shown: one script per run.
struct ViewScript {
    struct Showing {
        std::string view;
        std::vector<ConsentState> states;
    };
    std::map<std::string, ConsentType> supported;     // default: All
    std::map<std::string, std::string> errors;        // the view answers this error
    std::map<std::string, ConsentStatus> answers;     // default: Granted
    std::map<std::string, bool> throws;               // Show throws
    bool hold = false;                                // answers wait in `held` until released
    std::vector<std::function<void()>> held;
    std::vector<Showing> shown;
};

// A view that follows the run's ViewScript under its own name.
template <int N>
class ScriptedView : public Vestra::Privacy::IConsentView {
public:
    static std::string Name() { return "ScriptedView" + std::to_string(N); }
    static ViewScript& Script() { return Engine::Runtime::Current()->PerRun<ViewScript>(); }

    ConsentType SupportedConsentTypes() const override {
        auto it = Script().supported.find(Name());
        return it == Script().supported.end() ? ConsentType::All : it->second;
    }
    void Show(const std::vector<ConsentState>& states, ShowCallback done) override {
        ViewScript& script = Script();
        script.shown.push_back({Name(), states});
        if (script.throws[Name()]) throw std::runtime_error(Name() + " broke");
        ConsentViewResult result = ConsentViewResult::FromError("");
        if (auto e = script.errors.find(Name()); e != script.errors.end()) {
            result = ConsentViewResult::FromError(e->second);
        } else {
            auto a = script.answers.find(Name());
            std::vector<ConsentState> answered = states;
            for (auto& s : answered) s.ConsentStatus = a == script.answers.end() ? ConsentStatus::Granted : a->second;
            result = ConsentViewResult::FromStates(answered);
        }
        if (script.hold)
            script.held.push_back([done, result] { done(result); });
        else
            done(result);
    }
};

struct WorldOptions {
    std::optional<nlohmann::json> node = Node();  // none: no "consent" node at all
    bool dataService = true;
    bool dataServiceFirst = true;  // false: the consent service starts before the data service
    std::optional<std::string> dataContainerKey;  // the data service's default local container
    bool advertisingStandIn = true;
    bool privacyPopupStandIn = true;
    Platform::AdvertisingIdSettings advertisingId{};
    Answer answer = Answer::Granted;
    bool registerConsentTypes = true;
    nlohmann::json config = nlohmann::json::object();  // more nodes of the configuration store
    std::function<void(Vestra::Core&)> install{};      // services installed before the consent service
};

class ConsentWorld {
public:
    explicit ConsentWorld(WorldOptions options = {}) : m_Options(std::move(options)) { Start(); }
    ~ConsentWorld() { m_Runtime.reset(); }

    void Restart() {
        m_Runtime.reset();
        Start();
    }
    void Restart(WorldOptions options) {
        m_Options = std::move(options);
        Restart();
    }

    Engine::Runtime& Runtime() { return *m_Runtime; }
    Vestra::Core& Core() { return *m_Core; }
    const std::filesystem::path& DataPath() const { return m_Data.Path(); }
    // The installed service; none when its start failed.
    ConsentService* Service() { return Vestra::Core::GetService<ConsentService>(); }
    Vestra::Privacy::IConsentService* Interface() { return Vestra::Core::GetService<Vestra::Privacy::IConsentService>(); }
    Platform::NativeAdvertisements* Advertisements() { return m_Runtime->GetSystem<Platform::NativeAdvertisements>(); }
    ViewScript& Script() { return m_Runtime->PerRun<ViewScript>(); }
    Engine::EventJournal& Journal() { return *m_Runtime->GetSystem<Engine::EventJournal>(); }
    Platform::PrivacyPopup& Popup() { return *m_Runtime->GetSystem<Platform::PrivacyPopup>(); }
    const Fixtures::TempDir& Content() const { return m_Content; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_Runtime->Step();
    }
    // Steps until `done` holds, for answers other threads hand over; false when time runs out.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        return Fixtures::StepUntil(*m_Runtime, done, seconds);
    }

private:
    void Start() {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        settings.platformBridge = true;
        settings.tweens = settings.effects = false;
        m_Runtime = Fixtures::BuildRuntime(
            Engine::RuntimeConfig{.dataDirectory = m_Data.Path(), .contentDirectory = m_Content.Path()}, settings);
        m_Runtime->AddSystem<Engine::EventJournal>(*m_Runtime);
        if (m_Options.advertisingStandIn)
            m_Runtime->AddSystem<Platform::NativeAdvertisements>(*m_Runtime, m_Options.advertisingId);
        if (m_Options.privacyPopupStandIn)
            m_Runtime->AddSystem<Platform::PrivacyPopup>(*m_Runtime, Platform::ConsentPromptSettings{m_Options.answer});
        nlohmann::json config = m_Options.config;
        if (m_Options.node) config["consent"] = *m_Options.node;
        m_Data.Write("Core/config.json", config.dump());
        m_Core = &m_Runtime->AddSystem<Vestra::Core>(*m_Runtime);
        Vestra::TypeRegistry& types = m_Core->Types();
        if (m_Options.registerConsentTypes) Vestra::Privacy::RegisterConsentTypes(types);
        types.Register<ScriptedView<1>>(ScriptedView<1>::Name()).Derives<Vestra::Privacy::IConsentView>();
        types.Register<ScriptedView<2>>(ScriptedView<2>::Name()).Derives<Vestra::Privacy::IConsentView>();
        types.Register<ScriptedView<3>>(ScriptedView<3>::Name()).Derives<Vestra::Privacy::IConsentView>();
        if (m_Options.dataService && m_Options.dataServiceFirst) InstallDataService();
        if (m_Options.install) m_Options.install(*m_Core);
        m_Core->Install<ConsentService>().As<Vestra::Privacy::IConsentService>();
        if (m_Options.dataService && !m_Options.dataServiceFirst) InstallDataService();
        m_Core->Initialize();
    }

    void InstallDataService() {
        auto installer = m_Core->Install<Vestra::Data::DataService>();
        if (!m_Options.dataContainerKey) return;
        installer.Factory([this](Vestra::Core&) {
            return std::make_unique<Vestra::Data::DataService>(m_Data.Path() / Vestra::Data::DataService::FOLDER,
                                                               m_Runtime->MainThread(), *m_Options.dataContainerKey);
        });
    }

    WorldOptions m_Options;
    Fixtures::TempDir m_Data{"consent-data"};
    Fixtures::TempDir m_Content{"consent-content"};
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Vestra::Core* m_Core = nullptr;
};

// Asks and steps until the answer arrives.
inline std::optional<ConsentViewResult> AskAndWait(ConsentWorld& world, ConsentType types, int frames = 10) {
    std::optional<ConsentViewResult> result;
    world.Interface()->AskForConsentAsync(types, [&](const ConsentViewResult& r) { result = r; });
    for (int i = 0; i < frames && !result; ++i) world.Step();
    return result;
}

}  // namespace ConsentTest
