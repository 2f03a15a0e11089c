/*
 * Turns the configuration's rows into an ordered list of consent views, shows the views that fit a
 * request one after another, and passes changed statuses to the status controller and to
 * listeners. Initialize creates the controller, then builds the list, then may ask for types still
 * Unknown; requests made before it end in an error. A request lives in a shared AskOperation,
 * which the views' callbacks carry from one view to the next; its answers are applied together
 * after the last view. Callbacks that may run late test m_Alive before they touch the service.
 */
#include "privacy/ConsentService.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "core/Core.h"
#include "core/TypeRegistry.h"
#include "logging/Log.h"
#include "privacy/ConsentPriority.h"
#include "privacy/IConsentView.h"

namespace Vestra::Privacy {

namespace {

std::string ViewName(const ConsentViewInfo& info) {
    return info.Type ? std::string(SimpleTypeName(info.Type->Name())) : std::string();
}

// Runs `step`, turning an exception into a failed result: no error escapes an asynchronous operation.
template <typename Step>
void Guarded(const std::function<void(const ConsentViewResult&)>& fail, Step&& step) {
    // This covers what `step` throws before it returns. A view that answers later runs outside it,
    // so the callback in ShowNextView wraps its continuation again.
    try {
        step();
    } catch (const std::exception& e) {
        fail(ConsentViewResult::FromError(e.what()));
    } catch (...) {
        fail(ConsentViewResult::FromError("Unable to ask for consent. Unexpected failure."));
    }
}

}  // namespace

// One AskForConsentAsync in progress: its views are shown one after another.
struct ConsentService::AskOperation {
    ConsentType types = ConsentType::None;
    ResultCallback done;
    // The statuses before the first view was shown; answers are compared with these to find what
    // changed.
    Snapshot previous;
    std::vector<ConsentState> collected;
    size_t next = 0;                     // the next record of consentViewsInfo to look at
    std::shared_ptr<IConsentView> view;  // the view showing now
    bool finished = false;

    void Finish(const ConsentViewResult& result) {
        if (finished) return;
        // Set before `done` runs: if `done` throws inside a guarded step, the Finish that follows
        // returns at once and the caller is not called twice.
        finished = true;
        view.reset();
        if (done) done(result);
    }
};

ConsentService::ConsentService(Core& core) : m_Core(core) {
    // Takes 1, 2, 4 and so on below All as the single types. Masks are split by walking this list,
    // so its order is also the order of the states handed to a view.
    for (int32_t bit = 1; bit < static_cast<int32_t>(ConsentType::All); bit <<= 1)
        m_ConsentTypeValues.push_back(static_cast<ConsentType>(bit));
}

ConsentService::~ConsentService() {
    // A view still showing holds its operation's callback, which holds the view: drop the view.
    for (const std::weak_ptr<AskOperation>& showing : m_Showing)
        if (auto operation = showing.lock()) operation->view.reset();
}

void ConsentService::Initialize() {
    const Config& config = m_Core.GetConfig();
    // Without the node no controller is made: GetConsentStatus then answers Unknown,
    // SetConsentStatus does nothing and requests fail with NO_CONTROLLER_ERROR.
    if (!config.ContainsPropertyTreeKey(ConsentConfigNode::Key)) {
        Log::ErrorFormat("'{0}' is not set up. This is required for {1} to work.", "ConsentConfigNode", "ConsentService");
        return;
    }
    m_ConfigNode = config.GetDeserializedPropertyTree<ConsentConfigNode>();
    m_Controller = std::make_unique<ConsentStatusController>(m_ConfigNode.consentStatusDataTypeName, m_Core.Types());
    m_ControllerChanged = m_Controller->ConsentStatusChanged.Subscribe(
        [this](ConsentType type, ConsentStatus status) { ConsentStatusChanged.Invoke(type, status); });
    // Has to come before the automatic asking, which is refused for types that no record supports
    // yet.
    BuildViewRecords();
    AskForConsentAutomatically();
}

// The controller stays, so statuses can still be read and set, but with no supported types left a
// request for any type is refused.
void ConsentService::Deinitialize() {
    m_ConsentViewsInfo.clear();
    m_SupportedConsentTypes = ConsentType::None;
    m_ControllerChanged.Unsubscribe();
}

void ConsentService::BuildViewRecords() {
    const TypeRegistry& types = m_Core.Types();
    std::unordered_map<std::string, ConsentViewInfo> records;
    std::vector<std::string> order;  // first appearance in the configuration
    // Returns the record for a view name and creates it on first use; null for an empty or
    // unusable name. Two rows that name one view, for Analytics and for Profiling, share a record
    // with both bits, so the view is shown once for both.
    auto record = [&](const std::string& name) -> ConsentViewInfo* {
        if (auto it = records.find(name); it != records.end()) return &it->second;
        if (name.empty()) return nullptr;
        const TypeInfo* type = types.Resolve(name);
        if (!type || !type->DerivesFrom<IConsentView>() || type->IsAbstract()) {
            Log::ErrorFormat("{0} consent view type '{1}' not found. Check '{2}'.", "ConsentService", name,
                             "ConsentConfigNode");
            return nullptr;
        }
        order.push_back(name);
        return &records.emplace(name, ConsentViewInfo{type, ConsentType::None}).first->second;
    };
    for (const auto& row : m_ConfigNode.consentTypeViewConfigurations) {
        ConsentViewInfo* info = record(row.consentViewTypeName);
        if (!info) continue;
        info->ConsentTypes |= row.consentType;
        m_SupportedConsentTypes |= row.consentType;
    }
    m_ConsentViewsInfo.clear();
    for (const std::string& name : order) m_ConsentViewsInfo.push_back(records.at(name));
    // Stable: views of equal priority keep the order in which the configuration names them.
    std::stable_sort(m_ConsentViewsInfo.begin(), m_ConsentViewsInfo.end(), [](const auto& a, const auto& b) {
        // A view for Profiling and AdvertisingIdentifier has place 2: after one for Analytics (1),
        // before one for Over16YearsOld (3).
        return ConsentPriority::IndexOf(a.ConsentTypes) < ConsentPriority::IndexOf(b.ConsentTypes);
    });
    // Looked up after the list was copied, so a view named only here is not among those
    // AskForConsentAsync walks through.
    m_ConsentConfigurationView.reset();
    if (!m_ConfigNode.consentManagementViewTypeName.empty())
        if (ConsentViewInfo* info = record(m_ConfigNode.consentManagementViewTypeName)) m_ConsentConfigurationView = *info;
}

void ConsentService::AskForConsentAutomatically() {
    Log::InfoFormat("{0} {1}", "ConsentService", "AskForConsentAutomatically");
    // Empty means that no list is configured and all types qualify; None means that there is a
    // list but no row in it asks automatically.
    std::optional<ConsentType> automatic;
    if (m_ConfigNode.hasConsentTypeViewConfigurations) {
        automatic = ConsentType::None;
        for (const auto& row : m_ConfigNode.consentTypeViewConfigurations)
            if (row.askForConsentAutomatically && !row.consentViewTypeName.empty()) *automatic |= row.consentType;
    }
    std::weak_ptr<int> alive = m_Alive;
    m_Controller->WaitForInitialization([this, alive, automatic] {
        // The token is tested first, because `this` may be gone by the time the controller is
        // ready.
        if (!alive.lock() || !m_Controller) return;
        ConsentType ask = ConsentType::None;
        for (ConsentType type : m_ConsentTypeValues)
            if ((!automatic || Overlaps(*automatic, type)) && m_Controller->GetConsentStatus(type) == ConsentStatus::Unknown)
                ask |= type;
        // Needs no callback: changes reach listeners through ConsentStatusChanged.
        if (ask != ConsentType::None) AskForConsentAsync(ask, {});
    });
}

ConsentStatus ConsentService::GetConsentStatus(ConsentType type) {
    if (!IsSingleType(type)) {
        Log::WarningFormat("{0} {1} invalid '{2}'. {1} method does not support '{2}' parameter in form of bitmask.",
                           "ConsentService", "GetConsentStatus", "consentType");
        return ConsentStatus::Unknown;
    }
    return m_Controller ? m_Controller->GetConsentStatus(type) : ConsentStatus::Unknown;
}

// Takes a mask, unlike GetConsentStatus, and hands the controller one type at a time.
void ConsentService::SetConsentStatus(ConsentType types, ConsentStatus status) {
    if (!m_Controller) return;
    for (ConsentType type : m_ConsentTypeValues)
        if (Overlaps(types, type)) m_Controller->SetConsentStatus(type, status);
}

void ConsentService::AskForConsentAsync(ConsentType types, ResultCallback done) {
    auto operation = std::make_shared<AskOperation>();
    operation->types = types;
    operation->done = std::move(done);
    if (!m_Controller) return operation->Finish(ConsentViewResult::FromError(NO_CONTROLLER_ERROR));
    // One uncovered type refuses the whole request: with views for Analytics alone, asking for
    // Analytics and Profiling shows nothing. None passes, matches no view and succeeds with no
    // states.
    const ConsentType unsupported = types & ~m_SupportedConsentTypes;
    if (unsupported != ConsentType::None) {
        const std::string unsupportedText = ToString(unsupported), supportedText = ToString(m_SupportedConsentTypes);
        Log::ErrorFormat("{0} {1} unable to ask for consent of type '{2}'. Supported consent types are '{3}'. "
                         "Configure consent views for missing types in '{4}'.",
                         "ConsentService", "AskForConsentAsync", unsupportedText, supportedText, "ConsentConfigNode");
        return operation->Finish(ConsentViewResult::FromError(UNSUPPORTED_TYPE_ERROR));
    }
    std::weak_ptr<int> alive = m_Alive;
    m_Controller->WaitForInitialization([this, alive, operation] {
        if (!alive.lock()) return;
        Guarded([operation](const ConsentViewResult& r) { operation->Finish(r); }, [&] {
            // Taken once the controller is ready, so that the comparison starts from its
            // initialized statuses.
            operation->previous = TakeSnapshot();
            ShowNextView(operation);
        });
    });
}

void ConsentService::ShowNextView(const std::shared_ptr<AskOperation>& operation) {
    // A view is shown if it covers at least one requested type, and is then asked about all of its
    // own: a request for Analytics also brings up Profiling if one view covers both.
    while (operation->next < m_ConsentViewsInfo.size() &&
           !Overlaps(m_ConsentViewsInfo[operation->next].ConsentTypes, operation->types))
        ++operation->next;
    if (operation->next >= m_ConsentViewsInfo.size()) {
        // Nothing is applied before this point, so an error from the second of two views drops the
        // first one's answers too.
        ApplyConsentStatusChange(operation->collected, operation->previous);
        return operation->Finish(ConsentViewResult::FromStates(operation->collected));
    }
    // The index moves on before the view is shown, because Show may answer at once, as
    // AdvertisingIdentifierConsentView does, and come back into this method.
    const ConsentViewInfo info = m_ConsentViewsInfo[operation->next++];
    const std::string viewName = ViewName(info), maskText = ToString(info.ConsentTypes);
    Log::InfoFormat("{0} {1} for type {2} using view {3}.", "ConsentService", "AskForConsentAsync", maskText, viewName);

    std::shared_ptr<IConsentView> view = m_Core.Types().Create<IConsentView>(*info.Type);
    // A view that could not be created counts as supporting nothing and takes the same error path.
    const ConsentType supported = view ? view->SupportedConsentTypes() : ConsentType::None;
    if (!Contains(supported, info.ConsentTypes)) {
        const std::string outside = ToString(info.ConsentTypes & ~supported);
        Log::ErrorFormat("{0} {1} '{2}' does not support consent types '{3}'. Asking for consent type '{4}' failed. "
                         "Fix configuration in '{5}'.",
                         "ConsentService", "AskForConsentAsync", viewName, outside, maskText, "ConsentConfigNode");
        return operation->Finish(ConsentViewResult::FromError(INVALID_VIEW_TYPE_ERROR));
    }
    // Must be set before Show: the callback compares it with the view that answers, and would
    // ignore an immediate answer.
    operation->view = view;
    KeepShowing(operation);
    std::weak_ptr<int> alive = m_Alive;
    std::weak_ptr<IConsentView> shown = view;
    view->Show(CurrentStates(info.ConsentTypes), [this, alive, operation, shown, viewName,
                                                  maskText](const ConsentViewResult& result) {
        // Drops a second answer from the same view, or one that arrives when a later view is up,
        // so that the sequence moves on once per view.
        if (!alive.lock() || operation->finished || operation->view != shown.lock()) return;
        Log::Info([&] {
            std::string text = "ConsentService AskForConsentAsync for type " + maskText + " using view " + viewName +
                               ". Result is ";
            if (!result.Succeeded()) return text + "an error: '" + result.Error() + "'.";
            for (const ConsentState& state : result.ConsentsStates().value_or(std::vector<ConsentState>{}))
                text += "\n" + ToString(state.ConsentType) + " : " + ToString(state.ConsentStatus);
            return text;
        });
        if (!result.Succeeded()) return operation->Finish(result);
        // A success without states adds nothing, and the next view follows.
        for (const ConsentState& state : result.ConsentsStates().value_or(std::vector<ConsentState>{}))
            operation->collected.push_back(state);
        operation->view.reset();
        Guarded([operation](const ConsentViewResult& r) { operation->Finish(r); }, [&] { ShowNextView(operation); });
    });
}

void ConsentService::OpenConsentManagementAsync(ResultCallback done) {
    if (!m_Controller) {
        if (done) done(ConsentViewResult::FromError(NO_CONTROLLER_ERROR));
        return;
    }
    if (!m_ConsentConfigurationView || !m_ConsentConfigurationView->Type) {
        if (done) done(ConsentViewResult::FromError(NO_MANAGEMENT_VIEW_ERROR));
        return;
    }
    auto operation = std::make_shared<AskOperation>();
    operation->types = ConsentType::All;
    operation->done = std::move(done);
    Guarded([operation](const ConsentViewResult& r) { operation->Finish(r); }, [&] {
        // One view gets all the types here, and the snapshot is taken without waiting for the
        // controller's initialization.
        operation->previous = TakeSnapshot();
        operation->view = m_Core.Types().Create<IConsentView>(*m_ConsentConfigurationView->Type);
        if (!operation->view) return operation->Finish(ConsentViewResult::FromError(NO_MANAGEMENT_VIEW_ERROR));
        KeepShowing(operation);
        std::weak_ptr<int> alive = m_Alive;
        operation->view->Show(CurrentStates(ConsentType::All), [this, alive, operation](const ConsentViewResult& result) {
            if (!alive.lock() || operation->finished) return;
            // Applied before Finish, so `done` already finds the new statuses. A success without
            // states changes nothing and is still passed on.
            if (result.Succeeded() && result.ConsentsStates())
                ApplyConsentStatusChange(*result.ConsentsStates(), operation->previous);
            operation->Finish(result);
        });
    });
}

void ConsentService::KeepShowing(const std::shared_ptr<AskOperation>& operation) {
    // The entries are weak, so the list keeps no operation alive; finished ones are cleared out
    // here. An operation is added again for each view it shows, which does no harm, as the
    // destructor may reset the same view twice.
    std::erase_if(m_Showing, [](const std::weak_ptr<AskOperation>& showing) { return showing.expired(); });
    m_Showing.push_back(operation);
}

ConsentService::Snapshot ConsentService::TakeSnapshot() {
    Snapshot snapshot;
    // The keys are single types, which is how ApplyConsentStatusChange recognizes an answer given
    // for a mask.
    for (ConsentType type : m_ConsentTypeValues) snapshot[type] = m_Controller->GetConsentStatus(type);
    return snapshot;
}

std::vector<ConsentState> ConsentService::CurrentStates(ConsentType mask) {
    std::vector<ConsentState> states;
    for (ConsentType type : m_ConsentTypeValues)
        if (Overlaps(mask, type)) states.push_back({type, m_Controller->GetConsentStatus(type)});
    return states;
}

void ConsentService::ApplyConsentStatusChange(const std::vector<ConsentState>& states, const Snapshot& previous) {
    bool changed = false;
    for (const ConsentState& state : states) {
        auto before = previous.find(state.ConsentType);
        if (before == previous.end()) {
            Log::WarningFormat("{0} {1} a view answered for '{2}', which is not a single consent type; ignored.",
                               "ConsentService", "ApplyConsentStatusChange", static_cast<int32_t>(state.ConsentType));
            continue;
        }
        // Compared with the snapshot, not the current status: if a type was Unknown at the start
        // and SetConsentStatus made it Granted meanwhile, a view answering Unknown leaves it
        // Granted.
        if (before->second == state.ConsentStatus) continue;
        const std::string type = ToString(state.ConsentType), from = ToString(before->second),
                          to = ToString(state.ConsentStatus);
        Log::InfoFormat("{0} {1} consent type '{2}' status changed from '{3}' to '{4}'.", "ConsentService",
                        "ApplyConsentStatusChange", type, from, to);
        // Handed to the controller before the event is raised, so that listeners are told after
        // the change was made.
        m_Controller->SetConsentStatus(state.ConsentType, state.ConsentStatus);
        ConsentStatusChanged.Invoke(state.ConsentType, state.ConsentStatus);
        changed = true;
    }
    if (!changed) return;
    // One save covers the whole batch, and none is made if nothing changed. The callback captures
    // nothing, so it may run after the service is gone.
    m_Controller->SaveConsentStatuses([](bool success) {
        if (!success) Log::Warning("ConsentService: the consent statuses could not be saved; they are kept for this run");
    });
}

}  // namespace Vestra::Privacy
