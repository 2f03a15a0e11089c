/*
 * Checks how game events reach a journal, either through the static Note, which finds the
 * installed journal by itself, or through Record on the journal. An entry is a JSON object holding
 * the event name, the game time and the caller's fields. Counts by name are held apart from the
 * entries, so they go on when entries are not kept.
 */
#include "engine/services/EventJournal.h"

#include "ServicesTestSupport.h"

namespace {

using Engine::EventJournal;

class EventJournalTest : public ServicesTest::Fixture {};

TEST_F(EventJournalTest, NotesGoNowhereWithoutAJournalAndCarryGameTimeWithOne) {
    int built = 0;
    // Counts its own calls, which shows whether Note asked for the fields at all.
    auto fields = [&] {
        ++built;
        return nlohmann::json{{"chair", 3}};
    };
    EventJournal::Note("customer_spawned", fields);  // no journal installed: nothing to see or build
    EXPECT_EQ(built, 0);

    auto& journal = rt.AddSystem<EventJournal>(rt);
    rt.RunFrames(30);
    EventJournal::Note("customer_spawned", [&] { return nlohmann::json{{"chair", 3}, {"service", "DYE"}}; });
    EventJournal::Note("money_collected");

    // Two entries, not three: the note made before the journal was added is not delivered later.
    ASSERT_EQ(journal.Entries().size(), 2u);
    const auto& first = journal.Entries()[0];
    EXPECT_EQ(first["event"], "customer_spawned");
    EXPECT_EQ(first["chair"], 3);
    EXPECT_EQ(first["service"], "DYE");
    // Time is stored in seconds rounded to three decimals; 30 frames come to about 0.5.
    EXPECT_DOUBLE_EQ(first["t"].get<double>(), std::round(rt.GetClock().Time() * 1000) / 1000);
    EXPECT_EQ(journal.Count("customer_spawned"), 1);
    EXPECT_EQ(journal.Count("money_collected"), 1);
    EXPECT_EQ(journal.Count("never"), 0);
}

TEST_F(EventJournalTest, AListenerCanTakeEntriesWithoutTheJournalKeepingThemButCountsStay) {
    auto& journal = rt.AddSystem<EventJournal>(rt);
    std::vector<std::string> lines;
    journal.SetListener([&](const nlohmann::json& entry) { lines.push_back(entry.dump()); }, false);
    for (int i = 0; i < 3; ++i) journal.Record("item_stacked", {{"count", i + 1}});
    EXPECT_TRUE(journal.Entries().empty());
    ASSERT_EQ(lines.size(), 3u);
    // The JSON library keeps object keys sorted, hence count, event, t. No frame has run, so the
    // time is 0.0.
    EXPECT_EQ(lines[2], R"({"count":3,"event":"item_stacked","t":0.0})");
    EXPECT_EQ(journal.Count("item_stacked"), 3);
}

TEST_F(EventJournalTest, AJournalThatOnlyCountsNeverHasTheFieldsBuilt) {
    auto& journal = rt.AddSystem<EventJournal>(rt);
    // An empty listener together with false for keeping leaves nobody to read an entry, so Note
    // can skip the callback and still raise the count.
    journal.SetListener({}, false);
    int built = 0;
    for (int i = 0; i < 3; ++i)
        EventJournal::Note("item_stacked", [&] {
            ++built;
            return nlohmann::json{{"count", i}};
        });
    EXPECT_EQ(built, 0);
    EXPECT_EQ(journal.Count("item_stacked"), 3);
    EXPECT_TRUE(journal.Entries().empty());
}

}  // namespace
