/*
 * Checks how Core starts and stops services: the order that follows from their declared
 * dependencies, how far a failure spreads, asynchronous starts and lookup by type. Installed
 * factories build small services that write to a shared journal as they start and stop, so
 * comparing the whole list proves both the order and what never ran. Tests install first and then
 * call Initialize; lookups go through the static Core::GetService, which uses the Core of the
 * current runtime.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/Core.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

using Vestra::AsyncCoreService;
using Vestra::Core;
using Vestra::CoreService;

// What the services did, in order ("+Name" started, "-Name" stopped).
struct Journal {
    std::vector<std::string> lines;
};

class IAlpha {
public:
    virtual ~IAlpha() = default;
    virtual std::string Hello() const = 0;
};

class Recorded : public CoreService {
public:
    Recorded(Journal& journal, std::string name, bool fails = false)
        : m_Journal(journal), m_Name(std::move(name)), m_Fails(fails) {}
    void Initialize() override {
        // Written before the possible throw, so a start that fails still leaves its "+Name" in the
        // journal.
        m_Journal.lines.push_back("+" + m_Name);
        if (m_Fails) throw std::runtime_error(m_Name + " has no network");
    }
    void Deinitialize() override { m_Journal.lines.push_back("-" + m_Name); }

private:
    Journal& m_Journal;
    std::string m_Name;
    bool m_Fails;
};

// ServiceIdentifyingType makes IAlpha the type that other services name in their dependencies,
// while lookup by the class Alpha keeps working.
class Alpha : public Recorded, public IAlpha {
public:
    using ServiceIdentifyingType = IAlpha;
    explicit Alpha(Journal& j) : Recorded(j, "Alpha") {}
    std::string Hello() const override { return "alpha"; }
};
class Beta : public Recorded {
public:
    explicit Beta(Journal& j, bool fails = false) : Recorded(j, "Beta", fails) {}
};
class Gamma : public Recorded {
public:
    explicit Gamma(Journal& j) : Recorded(j, "Gamma") {}
};
class Delta : public Recorded {
public:
    explicit Delta(Journal& j) : Recorded(j, "Delta") {}
};
// Throws on each start, and its static configuration turns that into a failure of the whole Core
// start. Beta can throw in the same way but has no such configuration, so its failure stays its
// own.
class Critical : public Recorded {
public:
    static constexpr Vestra::ServiceInitializationConfiguration InitializationConfiguration{
        .FailCoreInitializationOnServiceInitializationFail = true};
    explicit Critical(Journal& j) : Recorded(j, "Critical", true) {}
};
// Not passed to Install by any test, so it can serve as the absent service in lookups and
// requirements.
class NeverInstalled : public CoreService {};

// Finishes its start only when the test says so, from the thread the test chooses.
class Slow : public AsyncCoreService {
public:
    explicit Slow(Journal& j) : m_Journal(j) {}
    void Initialize(Completion callback) override {
        m_Journal.lines.push_back("+Slow");
        // Keeping the callback instead of calling it leaves the start open until a test invokes
        // m_Pending.
        m_Pending = std::move(callback);
    }
    // Answers at once, so stopping this service does not need the test to step in.
    void Deinitialize(Completion callback) override {
        m_Journal.lines.push_back("-Slow");
        callback(true);
    }
    Completion m_Pending;

private:
    Journal& m_Journal;
};

// Builds the factory that Core calls later. The journal is captured by reference and must outlive
// it, while the extra arguments are copied: Make<Beta>(journal, true) ends in
// make_unique<Beta>(journal, true), a Beta that fails to start.
template <typename T, typename... Extra>
auto Make(Journal& journal, Extra... extra) {
    return [&journal, extra...](Core&) { return std::make_unique<T>(journal, extra...); };
}

class ServiceRegistryTest : public testing::Test {
protected:
    Journal journal;  // first: the services write to it until the world is gone
    CoreWorld world;
    Core& core = world.Core();
};

TEST_F(ServiceRegistryTest, AModuleThatIsNotInstalledIsNone) {
    EXPECT_EQ(Core::GetService<NeverInstalled>(), nullptr);  // before the start
    core.Install<Alpha>().Factory(Make<Alpha>(journal));
    core.Initialize();
    EXPECT_TRUE(Core::IsInitialized());
    EXPECT_EQ(Core::GetService<NeverInstalled>(), nullptr);
    EXPECT_EQ(Core::GetService<Beta>(), nullptr);
}

TEST_F(ServiceRegistryTest, WithoutAFrameworkEveryServiceIsNone) {
    Engine::Runtime bare;  // the current runtime now has no Core
    // The fixture's own Core still exists here, but the static calls consult only the current
    // runtime.
    EXPECT_EQ(Core::Current(), nullptr);
    EXPECT_EQ(Core::GetService<IAlpha>(), nullptr);
    EXPECT_FALSE(Core::IsInitialized());
}

TEST_F(ServiceRegistryTest, AServiceIsFoundByItsInterfaceAndByItsClassAsOneObject) {
    core.Install<Alpha>().Factory(Make<Alpha>(journal));
    core.Initialize();
    IAlpha* byInterface = Core::GetService<IAlpha>();
    Alpha* byClass = Core::GetService<Alpha>();
    ASSERT_NE(byInterface, nullptr);
    ASSERT_NE(byClass, nullptr);
    // IAlpha is the second base of Alpha, so the two pointers may hold different addresses for one
    // object; the cast adjusts for that before comparing.
    EXPECT_EQ(byInterface, static_cast<IAlpha*>(byClass));
    EXPECT_EQ(byInterface->Hello(), "alpha");
}

TEST_F(ServiceRegistryTest, ServicesStartAfterTheServicesTheyNameAndStopInReverse) {
    // The install order is Gamma, Alpha, Beta, Delta. Gamma waits for Alpha and Alpha for Beta,
    // which gives Beta, Alpha, Gamma; Delta names nobody and comes last, as installed.
    core.Install<Gamma>().Factory(Make<Gamma>(journal)).InitializeAfter<IAlpha>();
    core.Install<Alpha>().Factory(Make<Alpha>(journal)).Requires("Beta");  // by simple name
    core.Install<Beta>().Factory(Make<Beta>(journal));
    core.Install<Delta>().Factory(Make<Delta>(journal));
    int succeeded = 0;
    auto sub = core.InitializationSucceeded.Subscribe([&] { ++succeeded; });
    core.Initialize();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+Beta", "+Alpha", "+Gamma", "+Delta"}));
    EXPECT_EQ(succeeded, 1);

    journal.lines.clear();
    int stopping = 0;
    auto willStop = core.WillDeinitialize.Subscribe([&] {
        ++stopping;
        EXPECT_NE(Core::GetService<IAlpha>(), nullptr);  // still reachable while they stop
    });
    core.Deinitialize();
    EXPECT_EQ(stopping, 1);
    // The exact reverse of the start, so a service stops before the ones it depends on.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"-Delta", "-Gamma", "-Alpha", "-Beta"}));
    EXPECT_EQ(Core::GetService<IAlpha>(), nullptr);
    EXPECT_FALSE(Core::IsInitialized());
}

TEST_F(ServiceRegistryTest, AMissingRequiredServiceFailsOnlyItsDependant) {
    LogCapture log;
    core.Install<Alpha>().Factory(Make<Alpha>(journal)).Requires<NeverInstalled>();
    core.Install<Delta>().Factory(Make<Delta>(journal));
    core.Initialize();
    EXPECT_TRUE(core.Initialized());
    EXPECT_EQ(Core::GetService<IAlpha>(), nullptr);
    EXPECT_NE(Core::GetService<Delta>(), nullptr);
    // There is no "+Alpha": the missing requirement is found before Alpha's Initialize is called,
    // and Delta starts regardless.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+Delta"}));
    EXPECT_NE(core.ServiceError("Alpha").find("not installed"), std::string::npos);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, {"Alpha", "NeverInstalled"}));
}

TEST_F(ServiceRegistryTest, AFailedStartIsNoneAndFailsTheServicesThatRequireIt) {
    LogCapture log;
    core.Install<Beta>().Factory(Make<Beta>(journal, true));
    // Requiring Beta passes its failure on: Alpha gets an error of its own, while the unrelated
    // Delta still starts.
    core.Install<Alpha>().Factory(Make<Alpha>(journal)).Requires<Beta>();
    core.Install<Delta>().Factory(Make<Delta>(journal));
    core.Initialize();
    EXPECT_TRUE(core.Initialized());  // Beta's descriptor does not fail the whole start
    EXPECT_EQ(Core::GetService<Beta>(), nullptr);
    EXPECT_EQ(Core::GetService<IAlpha>(), nullptr);
    EXPECT_NE(Core::GetService<Delta>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, {"Beta", "has no network"}));
    EXPECT_NE(core.ServiceError("Alpha").find("did not start"), std::string::npos);
}

TEST_F(ServiceRegistryTest, AServiceWhoseDescriptorSaysSoFailsTheWholeStart) {
    core.Install<Beta>().Factory(Make<Beta>(journal));
    core.Install<Critical>().Factory(Make<Critical>(journal));
    core.Install<Delta>().Factory(Make<Delta>(journal));
    std::string why;
    // Starts as true so that false afterwards proves the callback ran and reported the failure.
    bool outcome = true;
    auto sub = core.InitializationFailed.Subscribe([&](const std::string& w) { why = w; });
    core.Initialize([&](bool success) { outcome = success; });
    EXPECT_FALSE(outcome);
    EXPECT_FALSE(core.Initialized());
    EXPECT_NE(why.find("Critical"), std::string::npos);
    // Delta never started; Beta, already started, is stopped again.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+Beta", "+Critical", "-Beta"}));
    EXPECT_EQ(Core::GetService<Beta>(), nullptr);
}

TEST_F(ServiceRegistryTest, ServicesThatWaitForEachOtherDoNotStart) {
    LogCapture log;
    // Beta comes after Gamma and Gamma requires Beta, so neither can go first. One ordering rule
    // and one requirement are enough to form the cycle, and Delta, outside it, starts normally.
    core.Install<Beta>().Factory(Make<Beta>(journal)).InitializeAfter<Gamma>();
    core.Install<Gamma>().Factory(Make<Gamma>(journal)).Requires<Beta>();
    core.Install<Delta>().Factory(Make<Delta>(journal));
    core.Initialize();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+Delta"}));
    EXPECT_NE(core.ServiceError("Beta").find("wait for each other"), std::string::npos);
}

TEST_F(ServiceRegistryTest, AnAsynchronousStartHoldsTheServicesAfterItUntilItCompletes) {
    core.Install<Slow>().Factory(Make<Slow>(journal));
    core.Install<Delta>().Factory(Make<Delta>(journal));
    bool done = false;
    core.Initialize([&](bool success) { done = success; });
    // Delta declares no dependency on Slow, yet it waits: services start one at a time, and the
    // next one follows only after the current one has answered.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+Slow"}));
    EXPECT_FALSE(core.Initialized());

    // A service can already be looked up while its own start is pending, which is how the test
    // gets at the callback.
    Slow* slow = Core::GetService<Slow>();
    ASSERT_NE(slow, nullptr);
    // The thread works on a copy of the callback, so m_Pending remains callable for the second
    // answer below.
    std::thread worker([callback = slow->m_Pending] { callback(true); });  // answered off the main thread
    worker.join();
    EXPECT_EQ(journal.lines.size(), 1u);  // resumes on the main thread, at the next frame
    world.Runtime().Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+Slow", "+Delta"}));
    slow->m_Pending(true);  // a second answer changes nothing
    EXPECT_TRUE(core.Initialized());
}

TEST_F(ServiceRegistryTest, AnAsynchronousFailureReportsThroughItsCallback) {
    LogCapture log;
    core.Install<Slow>().Factory(Make<Slow>(journal));
    core.Initialize();
    // Answered on the test's own thread, so Core finishes its start without a Step in between.
    Core::GetService<Slow>()->m_Pending(false);
    EXPECT_TRUE(core.Initialized());
    EXPECT_EQ(Core::GetService<Slow>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, {"Slow", "reported failure"}));
}

TEST_F(ServiceRegistryTest, ShuttingTheRuntimeDownStopsTheServices) {
    core.Install<Alpha>().Factory(Make<Alpha>(journal));
    core.Install<Delta>().Factory(Make<Delta>(journal));
    core.Initialize();
    journal.lines.clear();
    // The test makes no Deinitialize call of its own; replacing the runtime has to stop the
    // services, again in reverse order.
    world.Restart();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"-Delta", "-Alpha"}));
}

TEST_F(ServiceRegistryTest, InitializeRunsOnce) {
    core.Install<Delta>().Factory(Make<Delta>(journal));
    core.Initialize();
    core.Initialize();
    // A second "+Delta" would show that the repeated call had started the service again.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"+Delta"}));
}

}  // namespace
