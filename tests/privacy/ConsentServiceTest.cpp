/*
 * Runs the consent service against scripted views, a simulated device and a data folder on disk,
 * from configuration through asking to saving. A test describes its world with a node of rows,
 * each a mask of consent types plus a view name, then asks and checks what was shown, announced,
 * logged, stored or written. In the masks 1 is PrivacyPolicy, 2 Analytics, 4 Profiling, 8
 * AdvertisingIdentifier and 16 Over16YearsOld. The device's identifier answer raises an event too,
 * so tests that compare events let it arrive before they subscribe.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/services/StorageService.h"
#include "privacy/ConsentStatusDataUtility.h"
#include "privacy/PrivacyPolicyView.h"
#include "tests/privacy/ConsentTestWorld.h"

namespace {

using namespace ConsentTest;
using Fixtures::LogCapture;
using Engine::LogLevel;

// Every status change the service announces, in order.
struct Changes {
    // The callback holds this object's address, so an instance has to stay where it was built; a
    // copy or a move would leave the subscription writing to the old one.
    explicit Changes(Vestra::Privacy::IConsentService& service)
        : subscription(service.ConsentStatusChanged.Subscribe(
              [this](ConsentType t, ConsentStatus s) { heard.push_back({t, s}); })) {}
    // Declared ahead of the subscription on purpose: members are built in this order and destroyed
    // in reverse, so the list exists for as long as the callback may write to it.
    std::vector<ConsentState> heard;
    Engine::Subscription subscription;
};

// Reduces the script's record to view names in the order shown; a view shown twice appears twice.
std::vector<std::string> ShownViews(const ViewScript& script) {
    std::vector<std::string> names;
    for (const auto& showing : script.shown) names.push_back(showing.view);
    return names;
}

// A file that can't be opened gives an empty text, not an error. Checks that a key is absent
// therefore also hold when nothing was ever written, while checks that wait for a key simply keep
// waiting.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Scripted views only, none asked automatically: each test asks what it wants.
WorldOptions Scripted(nlohmann::json rows, std::string store = "DataServiceConsentStatusData") {
    WorldOptions options;
    options.node = Node(std::move(store), std::move(rows));
    return options;
}

TEST(ConsentServiceReads, OnlySingleTypesAreAnsweredAndAMaskIsWarnedAbout) {
    ConsentWorld world(Scripted(nlohmann::json::array()));
    // Gives Analytics a status other than Unknown, so that the one valid read with a stored value
    // can be told from the reads that are turned away.
    world.Interface()->SetConsentStatus(AN, ConsentStatus::Denied);
    struct Case {
        ConsentType type;
        ConsentStatus expected;
        bool warned;
    };
    // None and 64 are no masks of several types, yet both are refused like one: only a single
    // known type is answered. PrivacyPolicy has no status here, which reads Unknown without a
    // warning.
    const Case cases[] = {
        {AN, ConsentStatus::Denied, false},
        {PP, ConsentStatus::Unknown, false},
        {ConsentType::All, ConsentStatus::Unknown, true},
        {PP | AN, ConsentStatus::Unknown, true},
        {ConsentType::None, ConsentStatus::Unknown, true},
        {static_cast<ConsentType>(64), ConsentStatus::Unknown, true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(world.Interface()->GetConsentStatus(c.type), c.expected) << ToString(c.type);
        // Comparing with the flag checks both directions, a missing warning and a needless one.
        // The capture is new for each case, so an earlier warning can't satisfy a later one.
        EXPECT_EQ(log.Has(LogLevel::Warning, {"ConsentService GetConsentStatus invalid 'consentType'. GetConsentStatus "
                                              "method does not support 'consentType' parameter in form of bitmask."}),
                  c.warned)
            << ToString(c.type);
    }
}

TEST(ConsentServiceReads, SettingAMaskWritesEachTypeWithoutAnEventOrASave) {
    ConsentWorld world(Scripted(nlohmann::json::array()));
    world.Step(3);  // the device's identifier answer is announced first
    Changes changes(*world.Interface());
    // Setting stores the values quietly. Events and saving belong to the ask, which compares old
    // and new answers; code that sets a status directly has to save through the controller if the
    // value must reach the disk.
    world.Interface()->SetConsentStatus(PP | AN, ConsentStatus::Granted);
    EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Granted);
    EXPECT_EQ(world.Interface()->GetConsentStatus(AN), ConsentStatus::Granted);
    EXPECT_EQ(world.Interface()->GetConsentStatus(PR), ConsentStatus::Unknown);
    // Gives a save or a late event time to happen before their absence is checked.
    world.Step(5);
    EXPECT_TRUE(changes.heard.empty());
    EXPECT_EQ(ReadFile(world.DataPath() / "Data/local.json").find("consent_status_PrivacyPolicy"), std::string::npos);
}

TEST(ConsentServiceAsk, AnUnsupportedTypeFailsAtOnceWhileTheIdentifierNeverAnswers) {
    // The row's mask 23 is 1 + 2 + 4 + 16, every type but AdvertisingIdentifier (8). Asking for
    // that type with PrivacyPolicy therefore fails on the identifier alone, and the message names
    // only it.
    WorldOptions options = Scripted(nlohmann::json::array({Row(23, "PrivacyPolicyView")}));
    options.advertisingId.never = true;
    ConsentWorld world(options);
    world.Step(3);
    LogCapture log;
    std::optional<ConsentViewResult> result;
    world.Interface()->AskForConsentAsync(AD | PP, [&](const ConsentViewResult& r) { result = r; });
    ASSERT_TRUE(result);  // no wait for the identifier, which never comes
    EXPECT_EQ(result->Error(), "Unable to ask for consent. Unsupported consent type.");
    EXPECT_TRUE(log.Has(LogLevel::Error,
                        {"ConsentService AskForConsentAsync unable to ask for consent of type 'AdvertisingIdentifier'. "
                         "Supported consent types are 'PrivacyPolicy, Analytics, Profiling, Over16YearsOld'. Configure "
                         "consent views for missing types in 'ConsentConfigNode'."}));
    // A supported ask waits for the identifier, which never answers.
    result.reset();
    // The mask is supported this time, so the ask gets past that check and has to wait for the
    // device. With no answer coming, the callback stays uncalled however long the world runs.
    world.Interface()->AskForConsentAsync(PP, [&](const ConsentViewResult& r) { result = r; });
    world.Step(30);
    EXPECT_FALSE(result);
}

TEST(ConsentServiceAsk, AViewThatDoesNotSupportItsRowFailsAndChangesNothing) {
    // The mask 1 | 8 is 9. Only PrivacyPolicy is asked, but the view is checked against its whole
    // row, so the unsupported 8 makes the ask fail. The logged mask is the row's, not the one
    // asked for.
    ConsentWorld world(Scripted(nlohmann::json::array({Row(1 | 8, "PrivacyPolicyView")})));
    LogCapture log;
    auto result = AskAndWait(world, PP);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->Error(), "Configuration error. Invalid consent type for view.");
    EXPECT_TRUE(log.Has(LogLevel::Error, {"ConsentService AskForConsentAsync 'PrivacyPolicyView' does not support "
                                          "consent types 'AdvertisingIdentifier'. Asking for consent type "
                                          "'PrivacyPolicy, AdvertisingIdentifier' failed. Fix configuration in "
                                          "'ConsentConfigNode'."}));
    EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Unknown);
}

TEST(ConsentServiceAsk, AViewIsShownEveryTypeOfItsRowAndTheirAnswersApply) {
    ConsentWorld world(Scripted(nlohmann::json::array({Row(1 | 2, "ScriptedView1")})));
    world.Step(3);  // the device's identifier answer is announced first
    Changes changes(*world.Interface());
    auto result = AskAndWait(world, PP);
    ASSERT_TRUE(result && result->Succeeded());
    ASSERT_EQ(world.Script().shown.size(), 1u);
    // PrivacyPolicy alone was asked, yet the view gets both types of its mask 3 with their current
    // statuses, and both answers are applied and announced in the same order.
    EXPECT_EQ(world.Script().shown[0].states,
              (std::vector<ConsentState>{{PP, ConsentStatus::Unknown}, {AN, ConsentStatus::Unknown}}));
    EXPECT_EQ(changes.heard, (std::vector<ConsentState>{{PP, ConsentStatus::Granted}, {AN, ConsentStatus::Granted}}));
    EXPECT_EQ(world.Interface()->GetConsentStatus(AN), ConsentStatus::Granted);
}

TEST(ConsentServiceAsk, TwoRowsOfOneViewMakeOneRecord) {
    // The first and third rows name the same view, so their masks join to 1 | 2 = 3 in the place
    // of the first row. The second row keeps 4, and all rows together support 7.
    ConsentWorld world(Scripted(nlohmann::json::array({Row(1, "ScriptedView1"), Row(4, "ScriptedView2"),
                                                       Row(2, "ScriptedView1")})));
    const auto& views = world.Service()->ConsentViewsInfo();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].ConsentTypes, PP | AN);
    EXPECT_EQ(views[1].ConsentTypes, PR);
    EXPECT_EQ(world.Service()->SupportedConsentTypes(), PP | AN | PR);
    AskAndWait(world, PP | AN);
    // Shown once, although the two types asked for came from separate rows.
    EXPECT_EQ(ShownViews(world.Script()), std::vector<std::string>{"ScriptedView1"});
}

TEST(ConsentServiceAsk, ViewsFollowThePriorityAndEqualPrioritiesKeepTheConfiguredOrder) {
    struct Case {
        const char* what;
        nlohmann::json rows;
        ConsentType ask;
        std::vector<std::string> shown;
    };
    // Each case lists its rows in an order that the wrong sorting would betray. With masks 8 and
    // 16 the second row must come first. With three rows that share Analytics the names run 3, 1,
    // 2, so sorting by name fails, and the extra types in 2 | 4 and 2 | 16 must not move their
    // views either.
    const Case cases[] = {
        {"Over16YearsOld before AdvertisingIdentifier",
         nlohmann::json::array({Row(8, "ScriptedView1"), Row(16, "ScriptedView2")}), AD | O16,
         {"ScriptedView2", "ScriptedView1"}},
        {"privacy policy first", nlohmann::json::array({Row(4, "ScriptedView1"), Row(1, "ScriptedView2")}),
         PP | PR, {"ScriptedView2", "ScriptedView1"}},
        {"equal priority, configured order", nlohmann::json::array({Row(2, "ScriptedView3"), Row(2 | 4, "ScriptedView1"),
                                                                    Row(2 | 16, "ScriptedView2")}),
         AN, {"ScriptedView3", "ScriptedView1", "ScriptedView2"}},
        {"only the views that share a type", nlohmann::json::array({Row(1, "ScriptedView1"), Row(2, "ScriptedView2")}),
         AN, {"ScriptedView2"}},
    };
    for (const Case& c : cases) {
        ConsentWorld world(Scripted(c.rows));
        auto result = AskAndWait(world, c.ask);
        ASSERT_TRUE(result) << c.what;
        EXPECT_TRUE(result->Succeeded()) << c.what << ": " << result->Error();
        EXPECT_EQ(ShownViews(world.Script()), c.shown) << c.what;
    }
}

// Answers are gathered from all views before one is applied. The first view succeeds here, but its
// PrivacyPolicy answer is dropped once the second fails, so the player's statuses never change
// halfway.
TEST(ConsentServiceAsk, AnErrorOrAFailureOfALaterViewAppliesNothing) {
    struct Case {
        const char* what;
        bool throws;
        std::string error;
    };
    // Both ways of failing must end the same: the text of a thrown exception reaches the caller as
    // the result's error, just like an error the view returns.
    for (const Case& c : {Case{"an error", false, "the player closed it"}, Case{"a throw", true, "ScriptedView2 broke"}}) {
        ConsentWorld world(Scripted(nlohmann::json::array({Row(1, "ScriptedView1"), Row(2, "ScriptedView2")})));
        if (c.throws)
            world.Script().throws["ScriptedView2"] = true;
        else
            world.Script().errors["ScriptedView2"] = c.error;
        world.Step(3);  // the device's identifier answer is announced first
    Changes changes(*world.Interface());
        auto result = AskAndWait(world, PP | AN);
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->Error(), c.error) << c.what;
        EXPECT_FALSE(result->ConsentsStates()) << c.what;
        EXPECT_EQ(ShownViews(world.Script()), (std::vector<std::string>{"ScriptedView1", "ScriptedView2"})) << c.what;
        EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Unknown) << c.what;
        EXPECT_TRUE(changes.heard.empty()) << c.what;
    }
}

TEST(ConsentServiceAsk, ViewsAreShownOneAfterAnother) {
    ConsentWorld world(Scripted(nlohmann::json::array({Row(1, "ScriptedView1"), Row(2, "ScriptedView2")})));
    // With hold set, a view's answer is parked in the script's held list until the test runs it,
    // which makes the moment between two views observable.
    world.Script().hold = true;
    std::optional<ConsentViewResult> result;
    world.Interface()->AskForConsentAsync(PP | AN, [&](const ConsentViewResult& r) { result = r; });
    world.Step(3);
    EXPECT_EQ(ShownViews(world.Script()), std::vector<std::string>{"ScriptedView1"});
    auto release = [&] {
        // The list is moved out before it is run, because an answer can show the next view, which
        // parks its own answer in the same list. Looping over the live list would then break its
        // iterators or release the second view too early. The clear leaves the moved-from list in
        // a known state.
        auto held = std::move(world.Script().held);
        world.Script().held.clear();
        for (auto& answer : held) answer();
    };
    release();
    // The second view appears within the release, with no step in between, and the caller has no
    // result until that view has answered as well.
    EXPECT_EQ(ShownViews(world.Script()), (std::vector<std::string>{"ScriptedView1", "ScriptedView2"}));
    EXPECT_FALSE(result);
    release();
    ASSERT_TRUE(result && result->Succeeded());
    EXPECT_EQ(result->ConsentsStates()->size(), 2u);
}

TEST(ConsentServiceAsk, AnswersEqualToTheStoredOnesRaiseNothingAndSaveNothing) {
    ConsentWorld world(Scripted(nlohmann::json::array({Row(1 | 2, "ScriptedView1")})));
    // Sets both types to what the scripted view answers by default, Granted, so the ask finds no
    // difference to apply.
    world.Interface()->SetConsentStatus(PP | AN, ConsentStatus::Granted);
    world.Step(3);  // the device's identifier answer is announced first
    Changes changes(*world.Interface());
    LogCapture log;
    auto result = AskAndWait(world, PP);
    ASSERT_TRUE(result && result->Succeeded());
    world.Step(5);
    EXPECT_TRUE(changes.heard.empty());
    EXPECT_FALSE(log.Has(LogLevel::Info, {"status changed"}));
    // The bare prefix matches the key of any type, so not a single status may have been written.
    EXPECT_EQ(ReadFile(world.DataPath() / "Data/local.json").find("consent_status_"), std::string::npos);
}

TEST(ConsentServiceAsk, ChangedAnswersAreAnnouncedLoggedAndSavedOnce) {
    ConsentWorld world(Scripted(nlohmann::json::array({Row(1 | 2, "ScriptedView1")})));
    // PrivacyPolicy goes from Granted to Denied and Analytics from Unknown to Denied, so both
    // types count as changed although only one is asked for.
    world.Interface()->SetConsentStatus(PP, ConsentStatus::Granted);
    world.Script().answers["ScriptedView1"] = ConsentStatus::Denied;
    LogCapture log;
    world.Step(3);  // the device's identifier answer is announced first
    Changes changes(*world.Interface());
    ASSERT_TRUE(AskAndWait(world, PP));
    EXPECT_EQ(changes.heard, (std::vector<ConsentState>{{PP, ConsentStatus::Denied}, {AN, ConsentStatus::Denied}}));
    EXPECT_TRUE(log.Has(LogLevel::Info, {"ConsentService ApplyConsentStatusChange consent type 'PrivacyPolicy' status "
                                         "changed from 'Granted' to 'Denied'."}));
    EXPECT_TRUE(log.Has(LogLevel::Info, {"ConsentService AskForConsentAsync for type PrivacyPolicy, Analytics using "
                                         "view ScriptedView1. Result is \nPrivacyPolicy : Denied\nAnalytics : Denied"}));
    // The write to disk comes some time after the ask has ended, so the file is read again on each
    // step until the key shows up.
    ASSERT_TRUE(world.StepUntil(
        [&] { return ReadFile(world.DataPath() / "Data/local.json").find("consent_status_Analytics") != std::string::npos; }));
}

TEST(ConsentServiceAsk, TheManagementViewShowsEveryTypeOrFailsWhenNotConfigured) {
    {
        // The inner scope ends this world before the next one is built. Its node names no
        // management view, so the call fails before it returns, without a step.
        ConsentWorld world(Scripted(nlohmann::json::array({Row(1, "ScriptedView1")})));
        std::optional<ConsentViewResult> result;
        world.Interface()->OpenConsentManagementAsync([&](const ConsentViewResult& r) { result = r; });
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Error(), "Configuration consent view is not configured.");
    }
    WorldOptions options = Scripted(nlohmann::json::array({Row(1, "ScriptedView1")}));
    (*options.node)["consentManagementViewTypeName"] = "ScriptedView2";
    ConsentWorld world(options);
    world.Step(3);  // the device's identifier answer
    EXPECT_EQ(world.Service()->ConsentViewsInfo().size(), 1u);  // made for management only: not asked with types
    world.Script().answers["ScriptedView2"] = ConsentStatus::Denied;
    std::optional<ConsentViewResult> result;
    world.Interface()->OpenConsentManagementAsync([&](const ConsentViewResult& r) { result = r; });
    ASSERT_TRUE(result && result->Succeeded());
    ASSERT_EQ(world.Script().shown.size(), 1u);
    // The row covers only PrivacyPolicy, but management shows all five single types. That is how
    // Over16YearsOld, which has no row here, gets its Denied below.
    EXPECT_EQ(world.Script().shown[0].states.size(), 5u);
    EXPECT_EQ(world.Interface()->GetConsentStatus(O16), ConsentStatus::Denied);
    // The identifier follows the device, whatever the view says.
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Granted);
}

TEST(ConsentServiceAutomatic, AFreshInstallReadsUnknownAndAsksEveryAutomaticTypeOnce) {
    nlohmann::json rows = nlohmann::json::array(
        {Row(1 | 2, "ScriptedView1", true), Row(4, "ScriptedView2", false), Row(16, "ScriptedView3", true)});
    for (const char* store : {"PreferencesConsentStatusData", "DataServiceConsentStatusData"}) {
        WorldOptions options = Scripted(rows, store);
        options.advertisingStandIn = true;
        ConsentWorld world(options);
        // Read before the first step, while no view has been shown yet: a fresh data folder has to
        // give Unknown, not a default answer.
        for (ConsentType type : {PP, AN, PR, O16}) EXPECT_EQ(world.Interface()->GetConsentStatus(type), ConsentStatus::Unknown);
        world.Step(5);
        // The rows for masks 3 and 16 are flagged automatic, the one for 4 is not. Its view is
        // left out and Profiling stays Unknown.
        EXPECT_EQ(ShownViews(world.Script()), (std::vector<std::string>{"ScriptedView1", "ScriptedView3"})) << store;
        EXPECT_EQ(world.Interface()->GetConsentStatus(O16), ConsentStatus::Granted) << store;
        EXPECT_EQ(world.Interface()->GetConsentStatus(PR), ConsentStatus::Unknown) << store;
        EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Granted) << store;

        // Nothing is asked because the automatic ask looks for types that are still Unknown, and
        // the stored answers of the first run have settled those of the automatic rows. This runs
        // for both stores, so each has to bring its values back.
        world.Restart();  // the same data folder: nothing is asked again
        world.Step(5);
        EXPECT_TRUE(world.Script().shown.empty()) << store;
        EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Granted) << store;
        EXPECT_EQ(world.Interface()->GetConsentStatus(O16), ConsentStatus::Granted) << store;
    }
}

TEST(ConsentServiceAutomatic, WithoutAListEveryUnknownTypeIsAsked) {
    WorldOptions options;
    // The node has no row list at all, unlike the empty list that Scripted can pass. Leaving it
    // out makes the automatic ask cover every type, which fails here because no view exists to
    // serve one.
    options.node = nlohmann::json{{"consentStatusDataTypeName", "PreferencesConsentStatusData"}};
    ConsentWorld world(options);
    LogCapture log;
    world.Step(5);
    // Every single type but the identifier (which the device answered) is Unknown, and no view serves them.
    EXPECT_TRUE(log.Has(LogLevel::Error, {"unable to ask for consent of type 'PrivacyPolicy, Analytics, Profiling, "
                                          "Over16YearsOld'"}));
}

TEST(ConsentServiceStart, WithoutAControllerReadsAreUnknownAndAsksFail) {
    struct Case {
        const char* what;
        WorldOptions options;
        const char* logged;
    };
    WorldOptions missingNode;
    missingNode.node.reset();
    WorldOptions noDataService;
    noDataService.dataService = false;
    // The two starts fail differently. Without a node the service is installed and logs an error;
    // without the data service its start throws, so there is no log text to compare and the
    // registry's record is checked instead.
    const Case cases[] = {
        {"no node", missingNode, "'ConsentConfigNode' is not set up. This is required for ConsentService to work."},
        {"no data service", noDataService, ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ConsentWorld world(c.options);
        ConsentService* installed = world.Service();
        // Built on its own, so that the failed start can be looked at.
        ConsentService service(world.Core());
        if (c.options.dataService) {
            ASSERT_NE(installed, nullptr) << c.what;
            EXPECT_TRUE(log.Has(LogLevel::Error, {c.logged})) << c.what;
            // Returns normally although the node is missing. The service stays usable in a reduced
            // form, which the checks after the branches go through.
            service.Initialize();
        } else {
            EXPECT_EQ(installed, nullptr) << c.what;  // the registry heard the failed start
            const char* text = "DataServiceConsentStatusData requires Data module that is not installed. Either install "
                               "Data module or change '$consentStatusDataTypeName' in '$ConsentConfigNode'.";
            EXPECT_NE(world.Core().ServiceError("Vestra.Privacy.ConsentService").find(text), std::string::npos) << c.what;
            EXPECT_THROW(service.Initialize(), std::runtime_error) << c.what;
        }
        EXPECT_FALSE(service.HasController()) << c.what;
        EXPECT_EQ(service.GetConsentStatus(PP), ConsentStatus::Unknown) << c.what;
        // Without a controller there is nowhere to put the status: the call is ignored rather than
        // failing, and the read after it still gives Unknown.
        service.SetConsentStatus(PP, ConsentStatus::Granted);
        EXPECT_EQ(service.GetConsentStatus(PP), ConsentStatus::Unknown) << c.what;
        // Both callbacks have to run before their calls return, because no step is made before the
        // results are checked. A caller that waits for an answer is thus never left hanging.
        std::optional<ConsentViewResult> asked, managed;
        service.AskForConsentAsync(PP, [&](const ConsentViewResult& r) { asked = r; });
        service.OpenConsentManagementAsync([&](const ConsentViewResult& r) { managed = r; });
        ASSERT_TRUE(asked && managed) << c.what;
        EXPECT_EQ(asked->Error(), ConsentService::NO_CONTROLLER_ERROR) << c.what;
        EXPECT_EQ(managed->Error(), ConsentService::NO_CONTROLLER_ERROR) << c.what;
    }
}

TEST(ConsentServiceStart, AStoreNameThatNamesNoStoreStartsWithoutSavingStatuses) {
    // PrivacyPolicyView is the name of a view, so a name that exists is not enough: it has to name
    // a store. The service is installed in each of these cases and works on without one.
    for (const char* store : {"NoSuchStore", "PrivacyPolicyView", ""}) {
        LogCapture log;
        ConsentWorld world(Scripted(nlohmann::json::array({Row(1, "ScriptedView1")}), store));
        ASSERT_NE(world.Service(), nullptr) << store;
        EXPECT_TRUE(log.Has(LogLevel::Error, {std::string("ConsentStatusController could not create instance of '") + store +
                                              "'. Consent statuses won't be saved. Check 'ConsentConfigNode'"}))
            << store;
        // The value is dropped because no store holds it. The identifier's status doesn't depend
        // on the store, so it still turns Granted once the device answers.
        world.Interface()->SetConsentStatus(PP, ConsentStatus::Granted);
        EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Unknown) << store;
        EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Unknown) << store;  // asked, not yet answered
        world.Step(3);
        EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Granted) << store;
    }
}

TEST(ConsentServiceStart, ALateContainerInitialisationHoldsTheAutomaticAskUntilItIsLoaded) {
    WorldOptions options = Scripted(nlohmann::json::array({Row(1, "ScriptedView1", true)}));
    options.dataServiceFirst = false;  // the consent service starts before the container is loaded
    ConsentWorld world(options);
    world.Step(5);
    // The view must be shown once, not before the container is there and then again. Asking too
    // early would read every status as Unknown, even one that had been answered in an earlier run.
    EXPECT_EQ(ShownViews(world.Script()), std::vector<std::string>{"ScriptedView1"});
    EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Granted);
}

TEST(ConsentServiceStart, WithoutADefaultContainerKeyStatusesReadUnknownAndTheAskGoesOn) {
    WorldOptions options = Scripted(nlohmann::json::array({Row(1, "ScriptedView1", true)}));
    options.dataContainerKey = "";
    LogCapture log;
    ConsentWorld world(options);
    world.Step(5);
    EXPECT_EQ(ShownViews(world.Script()), std::vector<std::string>{"ScriptedView1"});  // no wait for a container
    // The view was shown and answered, but with no container to hold the answer the status can't
    // be read back. The missing key costs the storage, not the ask.
    EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Unknown);
    EXPECT_TRUE(log.Has(LogLevel::Error, {"DataServiceConsentStatusData requires 'DefaultLocalContainerKey' to be set. "
                                          "Setting/Getting status of consents will not work."}));
}

TEST(ConsentServiceStart, WithoutAnAdvertisingIdentifierSourceItsStatusStaysUnknown) {
    WorldOptions options = Scripted(nlohmann::json::array({Row(1, "ScriptedView1")}));
    options.registerConsentTypes = false;
    LogCapture log;
    ConsentWorld world(options);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"ConsentStatusController could not find implementation of "
                                            "'IAdvertisingIdentifierStatusData' for current platform. Status of "
                                            "AdvertisingIdentifier consent will stay Unknown."}));
    // Gives an answer the same time that is enough for Granted in the other tests, so Unknown here
    // comes from the absent source and not from reading too soon.
    world.Step(3);
    EXPECT_EQ(world.Interface()->GetConsentStatus(AD), ConsentStatus::Unknown);
}

TEST(ConsentServiceConfiguration, BadRowsAreReportedByFieldAndLeftOut) {
    struct Case {
        const char* what;
        nlohmann::json row;
        std::vector<std::string> logged;
        ConsentType supported;
    };
    // Every world gets a single row, hence index 0 in the paths. A bad mask or view name drops the
    // whole row: 64 | 1 is 65, and its valid bit 1 is not rescued. A bad flag is milder, as the
    // row stays and PrivacyPolicy remains supported.
    const Case cases[] = {
        {"unknown view", Row(1, "NoSuchView"),
         {"ConsentService consent view type 'NoSuchView' not found. Check 'ConsentConfigNode'."}, ConsentType::None},
        {"a type that is no view", Row(1, "PreferencesConsentStatusData"),
         {"consent view type 'PreferencesConsentStatusData' not found"}, ConsentType::None},
        {"mask beyond 31", Row(64 | 1, "ScriptedView1"),
         {"consentTypeViewConfigurations/0/consentType", "a whole number from 0 to 31"}, ConsentType::None},
        {"negative mask", Row(-1, "ScriptedView1"), {"consentTypeViewConfigurations/0/consentType"},
         ConsentType::None},
        {"mask as text", {{"consentType", "PrivacyPolicy"}, {"consentViewTypeName", "ScriptedView1"}},
         {"consentTypeViewConfigurations/0/consentType"}, ConsentType::None},
        {"view name as a number", {{"consentType", 1}, {"consentViewTypeName", 5}},
         {"consentTypeViewConfigurations/0/consentViewTypeName", "expected a text"}, ConsentType::None},
        {"flag as text", {{"consentType", 1}, {"consentViewTypeName", "ScriptedView1"}, {"askForConsentAutomatically", "yes"}},
         {"consentTypeViewConfigurations/0/askForConsentAutomatically", "true or false"}, PP},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ConsentWorld world(Scripted(nlohmann::json::array({c.row})));
        bool found = false;
        // All parts of a case have to stand in one and the same line, so that the field's path and
        // the reason can't be matched from two unrelated messages.
        for (const std::string& line : log.Lines()) {
            bool all = true;
            for (const std::string& part : c.logged) all = all && line.find(part) != std::string::npos;
            found = found || all;
        }
        EXPECT_TRUE(found) << c.what << "\n" << log.All();
        EXPECT_EQ(world.Service()->SupportedConsentTypes(), c.supported) << c.what;
        world.Step(3);
        EXPECT_TRUE(world.Script().shown.empty()) << c.what;  // the bad flag reads as false: nothing asked
    }
}

TEST(ConsentServiceConfiguration, TheCarriedFieldsKeepTheirDefaultsWhenBad) {
    WorldOptions options;
    // Starts from the default node and spoils two fields: 5 lies outside the range 0 to 2, and the
    // text "no" is not a boolean. Each falls back to its own default, and the service starts
    // regardless.
    options.node = Node();
    (*options.node)["editorAdvertisingIdentifierConsentStatus"] = 5;
    (*options.node)["maskAdvertisingIdentifierValueWhenNotRequired"] = "no";
    LogCapture log;
    ConsentWorld world(options);
    EXPECT_EQ(world.Service()->ConfigNode().editorAdvertisingIdentifierConsentStatus, ConsentStatus::Granted);
    EXPECT_TRUE(world.Service()->ConfigNode().maskAdvertisingIdentifierValueWhenNotRequired);
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"consent/editorAdvertisingIdentifierConsentStatus", "from 0 to 2"}));
}

TEST(ConsentServiceStores, AStoredStatusOutsideZeroToTwoReadsUnknown) {
    for (const char* store : {"PreferencesConsentStatusData", "DataServiceConsentStatusData"}) {
        ConsentWorld world(Scripted(nlohmann::json::array(), store));
        const std::string key = Vestra::Privacy::ConsentStatusDataUtility::GetConsentStatusKey(AN);
        EXPECT_EQ(key, "consent_status_Analytics");
        // 7, -1 and 3 lie outside the range and read Unknown. The 2 comes last as a counter-check:
        // it reads Denied, which proves that the values written below do reach the store under
        // test.
        for (int stored : {7, -1, 3, 2}) {
            world.Runtime().GetSystem<Engine::StorageService>()->GetPreferences().SetInt(key, stored);
            auto* data = Vestra::Core::GetService<Vestra::Data::IDataService>();
            // The value goes into the preferences and the data container alike, so one loop serves
            // both stores without asking which is in use. The container holds it as a 64-bit
            // number.
            data->GetProperty<int64_t>(data->DefaultLocalContainerKey(), key, 0).SetValue(stored);
            EXPECT_EQ(world.Interface()->GetConsentStatus(AN), stored == 2 ? ConsentStatus::Denied : ConsentStatus::Unknown)
                << store << " " << stored;
        }
    }
}

TEST(ConsentServiceStores, ThePreferencesStoreSavesAndReportsTheOutcome) {
    ConsentWorld world(Scripted(nlohmann::json::array({Row(1, "ScriptedView1")}), "PreferencesConsentStatusData"));
    Vestra::Privacy::ConsentStatusController& controller = *world.Service()->Controller();
    // Goes to the controller directly, since setting a status through the service doesn't save it.
    controller.SetConsentStatus(PP, ConsentStatus::Denied);
    std::optional<bool> saved;
    controller.SaveConsentStatuses([&](bool ok) { saved = ok; });
    // The outcome arrives through the callback in a later step. The optional tells "not reported
    // yet" from a reported failure, which the next check would catch.
    ASSERT_TRUE(world.StepUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    const auto& preferences = world.Runtime().GetSystem<Engine::StorageService>()->GetPreferences();
    // Reads the file itself, because a read through the service could be answered from memory and
    // would not prove that the value was written.
    EXPECT_NE(ReadFile(preferences.Path()).find("consent_status_PrivacyPolicy"), std::string::npos);
}

}  // namespace
