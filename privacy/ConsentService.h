#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreService.h"
#include "core/IConsentService.h"
#include "engine/core/Event.h"
#include "privacy/ConsentConfigNode.h"
#include "privacy/ConsentStatusController.h"
#include "privacy/ConsentViewInfo.h"

namespace Vestra {
class Core;
}

namespace Vestra::Privacy {

// The one authority on what the player consented to: asks through the configured views, keeps the
// answers through its status controller and announces every change. Configured by the node
// "consent". Without a controller (no node, or the data-service store could not be made) every
// read answers Unknown and every ask fails with NO_CONTROLLER_ERROR. Main thread only.
class ConsentService : public CoreService, public IConsentService {
public:
    using ServiceIdentifyingType = IConsentService;

    static constexpr const char* UNSUPPORTED_TYPE_ERROR = "Unable to ask for consent. Unsupported consent type.";
    static constexpr const char* INVALID_VIEW_TYPE_ERROR = "Configuration error. Invalid consent type for view.";
    static constexpr const char* NO_MANAGEMENT_VIEW_ERROR = "Configuration consent view is not configured.";
    static constexpr const char* NO_CONTROLLER_ERROR =
        "Unable to ask for consent. The consent service did not start: check the 'consent' configuration.";

    explicit ConsentService(Core& core);
    ~ConsentService() override;

    void Initialize() override;
    void Deinitialize() override;

    ConsentStatus GetConsentStatus(ConsentType type) override;
    void SetConsentStatus(ConsentType types, ConsentStatus status) override;
    void AskForConsentAsync(ConsentType types, ResultCallback done) override;
    void OpenConsentManagementAsync(ResultCallback done) override;

    const ConsentConfigNode& ConfigNode() const { return m_ConfigNode; }
    bool HasController() const { return m_Controller != nullptr; }
    ConsentStatusController* Controller() { return m_Controller.get(); }
    const std::vector<ConsentType>& ConsentTypeValues() const { return m_ConsentTypeValues; }
    const std::vector<ConsentViewInfo>& ConsentViewsInfo() const { return m_ConsentViewsInfo; }
    ConsentType SupportedConsentTypes() const { return m_SupportedConsentTypes; }
    const std::optional<ConsentViewInfo>& ConsentConfigurationView() const { return m_ConsentConfigurationView; }

    struct AskOperation;

private:
    using Snapshot = std::map<ConsentType, ConsentStatus>;

    void BuildViewRecords();
    void AskForConsentAutomatically();
    void ShowNextView(const std::shared_ptr<AskOperation>& operation);
    // Remembers an operation whose view shows, so the service's end can release the view.
    void KeepShowing(const std::shared_ptr<AskOperation>& operation);
    Snapshot TakeSnapshot();
    std::vector<ConsentState> CurrentStates(ConsentType mask);
    void ApplyConsentStatusChange(const std::vector<ConsentState>& states, const Snapshot& previous);

    Core& m_Core;
    ConsentConfigNode m_ConfigNode;
    std::unique_ptr<ConsentStatusController> m_Controller;
    std::vector<ConsentType> m_ConsentTypeValues;
    std::vector<ConsentViewInfo> m_ConsentViewsInfo;
    ConsentType m_SupportedConsentTypes = ConsentType::None;
    std::optional<ConsentViewInfo> m_ConsentConfigurationView;
    ::Engine::Subscription m_ControllerChanged;
    std::vector<std::weak_ptr<AskOperation>> m_Showing;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);  // callbacks that outlive the service check it
};

}  // namespace Vestra::Privacy
