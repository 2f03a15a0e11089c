/*
 * Checks that payloads read from DBManager are copies, that a set value is read back at once, and
 * that it survives a restart after CommitDB. StartStore restarts the runtime on the same data
 * directory and makes a new manager, so a second call in a test reads what the first one
 * committed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "FoundationFixture.h"
#include "foundation/DBManager.h"

using namespace Tarvo::Tech;

namespace {

struct Payload {
    int32_t InteractionNumber = 0;
    bool InteractionStatus = true;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Payload, InteractionNumber, InteractionStatus)
};
constexpr const char* KEY = "ONBOARDING_STATE_KEY";

class DBManagerTest : public testing::Test {
protected:
    // A second call destroys the earlier runtime, so the reference from the first call must not be
    // used afterwards.
    DBManager& StartStore() {
        fx.Start();
        auto& db = fx.Runtime().CreateGameObject("DB").AddComponent<DBManager>();
        db.Init();
        return db;
    }

    FoundationFixture fx;
};

}  // namespace

TEST_F(DBManagerTest, ChangedCopyWithoutSetPayloadLeavesTheRecordUnchanged) {
    DBManager& db = StartStore();
    db.SetPayload(KEY, Payload{3, false});
    Payload copy = db.GetPayload(KEY, Payload{});
    copy.InteractionNumber = 9;
    EXPECT_EQ(db.GetPayload(KEY, Payload{}).InteractionNumber, 3) << "the copy holds " << copy.InteractionNumber;
    db.CommitDB();

    DBManager& again = StartStore();
    // The fallback holds 0, so a 3 has to come from the store.
    EXPECT_EQ(again.GetPayload(KEY, Payload{}).InteractionNumber, 3);
}

TEST_F(DBManagerTest, SetPayloadIsReadBackAtOnceAndAfterCommitSurvivesARestart) {
    DBManager& db = StartStore();
    // Nothing is stored yet, so the caller's default comes back.
    EXPECT_EQ(db.GetPayload(KEY, Payload{7, true}).InteractionNumber, 7);
    EXPECT_FALSE(db.GetPayload("STRING_CASHIER_KEY", false));

    // Both values differ from the defaults, so the later checks cannot pass on a fallback.
    db.SetPayload(KEY, Payload{4, false});
    db.SetPayload("STRING_CASHIER_KEY", true);
    EXPECT_EQ(db.GetPayload(KEY, Payload{}).InteractionNumber, 4);
    db.CommitDB();

    DBManager& again = StartStore();
    Payload back = again.GetPayload(KEY, Payload{});
    EXPECT_EQ(back.InteractionNumber, 4);
    EXPECT_FALSE(back.InteractionStatus);
    EXPECT_TRUE(again.GetPayload("STRING_CASHIER_KEY", false));

    again.DeleteDB();
    EXPECT_FALSE(again.HasKey(KEY));
}
