/*
 * Checks a registry that finds and creates C++ types by name. The fixture registers a small family
 * of views and stores with their bases, former names and constructor arguments, and the tests then
 * look them up, list them by base and create them. Two kinds of failure are kept apart: a name
 * that gives no fitting type yields null, while a type that fits but cannot be built as asked
 * throws. Registration order matters, because the lists of derived types follow it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/TypeRegistry.h"
#include "tests/core/ServiceTestWorld.h"

namespace Fixtures::Consent {

class IConsentView {
public:
    virtual ~IConsentView() = default;
    virtual int SupportedConsentTypes() const = 0;
};
class IConsentStatusData {
public:
    virtual ~IConsentStatusData() = default;
};

class ConsentViewBase : public IConsentView {};  // abstract: implements nothing itself

class PrivacyPolicyView : public ConsentViewBase {
public:
    // The number only has to differ from the other view's, so that a test can tell which class was
    // created.
    int SupportedConsentTypes() const override { return 23; }
};
class AdvertisingIdentifierConsentView : public IConsentView {
public:
    int SupportedConsentTypes() const override { return 8; }
};
// A store that needs what it is given at creation, and one whose construction fails.
class LabelledStore : public IConsentStatusData {
public:
    // Has no default constructor, so it can be created only with a label and a slot.
    LabelledStore(std::string label, int slot) : m_Label(std::move(label)), m_Slot(slot) {}
    std::string m_Label;
    int m_Slot;
};
class FailingStore : public IConsentStatusData {
public:
    FailingStore() { throw std::runtime_error("FailingStore requires Data module that is not installed"); }
};

}  // namespace Fixtures::Consent

namespace Fixtures::Other {
// Shares its last name part with the consent view. It is left out of the fixture, since
// registering it makes the short name ambiguous for the whole registry.
class PrivacyPolicyView {};
}  // namespace Fixtures::Other

namespace {

using namespace Fixtures::Consent;
using Vestra::TypeRegistry;

class TypeRegistryTest : public testing::Test {
protected:
    TypeRegistryTest() {
        types.Register<IConsentView>();
        types.Register<ConsentViewBase>().Derives<IConsentView>();
        // The interface is listed next to the direct base, so the view counts as derived from
        // both.
        types.Register<PrivacyPolicyView>()
            .Derives<ConsentViewBase, IConsentView>()
            .FormerlyKnownAs("Legacy.Privacy.PrivacyPolicyPopup");
        types.Register<AdvertisingIdentifierConsentView>().Derives<IConsentView>();
        // Registered under a name that differs from its C++ namespace; the tests reach it by the
        // short name "LabelledStore". The constructor's argument types are declared here because
        // Create is checked against them.
        types.Register<LabelledStore>("Vestra.Consent.LabelledStore")
            .Derives<IConsentStatusData>()
            .Constructor<std::string, int>();
        types.Register<FailingStore>().Derives<IConsentStatusData>();
    }
    TypeRegistry types;
};

TEST_F(TypeRegistryTest, ATypeIsFoundByItsNameItsFormerNameOrAnUnambiguousSimpleName) {
    const auto* info = types.Find<PrivacyPolicyView>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Name(), "Fixtures.Consent.PrivacyPolicyView");
    // Both "." and "::" are accepted between the parts, and all four spellings must lead to the
    // same TypeInfo object.
    for (const char* name : {"Fixtures.Consent.PrivacyPolicyView", "Fixtures::Consent::PrivacyPolicyView",
                             "Legacy.Privacy.PrivacyPolicyPopup", "PrivacyPolicyView"})
        EXPECT_EQ(types.Resolve(name), info) << name;
    // A former name counts only in full, so its last part alone finds nothing. A wrong prefix is
    // not cut off to try the short name either: "Legacy.PrivacyPolicyView" fails although
    // "PrivacyPolicyView" is known.
    for (const char* name : {"", "PrivacyPolicyPopup", "Legacy.PrivacyPolicyView", "NoSuchView"})
        EXPECT_EQ(types.Resolve(name), nullptr) << name;
}

TEST_F(TypeRegistryTest, CreatingByAFormerNameGivesTheCurrentType) {
    auto view = types.Create<IConsentView>("Legacy.Privacy.PrivacyPolicyPopup");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->SupportedConsentTypes(), 23);
}

TEST_F(TypeRegistryTest, ASimpleNameTwoTypesShareIsNotGuessed) {
    types.Register<Fixtures::Other::PrivacyPolicyView>();
    // Capturing starts before Resolve, which is the call that logs the warning.
    LogCapture log;
    EXPECT_EQ(types.Resolve("PrivacyPolicyView"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, {"PrivacyPolicyView", "full name"}));
    // The full name still works, as only the short one has become ambiguous.
    EXPECT_NE(types.Resolve("Fixtures.Consent.PrivacyPolicyView"), nullptr);
}

TEST_F(TypeRegistryTest, TheTypesDerivingFromABaseAreListedInRegistrationOrder) {
    auto names = [](const std::vector<const Vestra::TypeInfo*>& infos) {
        std::vector<std::string> out;
        for (auto* i : infos) out.push_back(std::string(Vestra::SimpleTypeName(i->Name())));
        return out;
    };
    // ConsentViewBase is abstract and appears only when the argument is true. The base asked for
    // is not part of its own list, which is also why the last check, on a type without subclasses,
    // gets an empty one.
    EXPECT_EQ(names(types.DerivedTypes<IConsentView>()),
              (std::vector<std::string>{"PrivacyPolicyView", "AdvertisingIdentifierConsentView"}));
    EXPECT_EQ(names(types.DerivedTypes<IConsentView>(true)),
              (std::vector<std::string>{"ConsentViewBase", "PrivacyPolicyView", "AdvertisingIdentifierConsentView"}));
    EXPECT_EQ(names(types.DerivedTypes<IConsentStatusData>()),
              (std::vector<std::string>{"LabelledStore", "FailingStore"}));
    EXPECT_TRUE(types.DerivedTypes<PrivacyPolicyView>().empty());
}

TEST_F(TypeRegistryTest, ANameOfAnotherKindOfTypeCreatesNone) {
    // The name is known, but the type does not derive from the requested base. That gives null,
    // the same as for an unknown name.
    EXPECT_EQ(types.Create<IConsentStatusData>("PrivacyPolicyView"), nullptr);
    EXPECT_EQ(types.Create<IConsentView>("NoSuchView"), nullptr);
}

TEST_F(TypeRegistryTest, ConstructorArgumentsArePassedAndMustMatch) {
    auto store = types.Create<IConsentStatusData>("LabelledStore", std::string("consents"), 3);
    // Create returns the requested base, so the cast is needed to reach the stored arguments.
    auto* labelled = dynamic_cast<LabelledStore*>(store.get());
    ASSERT_NE(labelled, nullptr);
    EXPECT_EQ(labelled->m_Label, "consents");
    EXPECT_EQ(labelled->m_Slot, 3);
    // The number of arguments and their order both count: none at all, or int before string,
    // throws instead of giving null.
    EXPECT_THROW(types.Create<IConsentStatusData>("LabelledStore"), std::invalid_argument);
    EXPECT_THROW(types.Create<IConsentStatusData>("LabelledStore", 3, std::string("x")), std::invalid_argument);
}

TEST_F(TypeRegistryTest, AFailingConstructorRaisesItsErrorToTheCaller) {
    try {
        types.Create<IConsentStatusData>("FailingStore");
        FAIL() << "the constructor's error was swallowed";
    } catch (const std::runtime_error& e) {
        // The exception must arrive with its own message, and not as a null result or a general
        // error.
        EXPECT_NE(std::string(e.what()).find("Data module"), std::string::npos);
    }
}

TEST_F(TypeRegistryTest, AnAbstractTypeIsListedOnlyOnRequestAndCannotBeCreated) {
    EXPECT_TRUE(types.Find<ConsentViewBase>()->IsAbstract());
    // The type does derive from the requested base, so this throws, unlike a name of another kind
    // of type.
    EXPECT_THROW(types.Create<IConsentView>("ConsentViewBase"), std::invalid_argument);
}

}  // namespace
