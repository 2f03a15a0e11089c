/*
 * Writes numbered data sets to both kinds of storage and later tells whether a stored set is
 * complete. Write and Check must use the same formulas: a change to one without the other makes
 * sound files look mixed.
 */
#pragma once
#include "engine/storage/FileStore.h"
#include "engine/storage/Preferences.h"

#include <cstdint>
#include <string>

// What storage_kill_child writes as generation `gen`, and the check that a file holds one whole
// generation: every value is derived from the generation number.
namespace StorageGeneration {

constexpr int kKeys = 24;

// The length varies with the generation, so files grow and shrink between saves. Whole units are
// appended, so the text may run past the target: generation 10 at scale 2000 aims for 2000 * (1 +
// 3) = 8000 and gets 2667 copies of "10:", 8001 characters. The number must not be negative.
inline std::string Payload(int64_t gen, size_t scale) {
    size_t length = scale * (1 + static_cast<size_t>(gen % 7));
    const std::string unit = std::to_string(gen) + ":";
    std::string text;
    text.reserve(length + unit.size());
    while (text.size() < length) text += unit;
    return text;
}

inline std::string Key(int i) { return "k" + std::to_string(i); }

inline void Write(Engine::Preferences& prefs, int gen) {
    prefs.SetInt("gen", gen);
    for (int i = 0; i < kKeys; ++i) prefs.SetInt(Key(i), gen * 3 + i);
    // The modulo keeps the value small enough for a float to hold the half exactly, so Check can
    // compare with ==.
    prefs.SetFloat("half", static_cast<float>(gen % 100000) + 0.5f);
    prefs.SetString("payload", Payload(gen, 300));
}

inline void Write(Engine::FileStore& store, int gen) {
    store.Save("gen", gen);
    for (int i = 0; i < kKeys; ++i) store.Save(Key(i), nlohmann::json{{"gen", gen}, {"slot", i}, {"coins", gen * 7 + i}});
    store.Save("payload", Payload(gen, 2000));
}

// The generation the preferences hold (0 when empty), or -1 with the reason when they mix generations.
inline int Check(const Engine::Preferences& prefs, std::string& reason) {
    if (!prefs.HasKey("gen")) return 0;
    int gen = prefs.GetInt("gen", -1);
    bool whole = prefs.GetFloat("half") == static_cast<float>(gen % 100000) + 0.5f &&
                 prefs.GetString("payload") == Payload(gen, 300);
    // The default of -1 can't equal an expected value, which is never negative here, so a missing
    // key counts as a mismatch.
    for (int i = 0; i < kKeys && whole; ++i) whole = prefs.GetInt(Key(i), -1) == gen * 3 + i;
    if (whole) return gen;
    reason = "preferences mix generations (gen key says " + std::to_string(gen) + ")";
    return -1;
}

inline int Check(const Engine::FileStore& store, std::string& reason) {
    if (!store.KeyExists("gen")) return 0;
    int gen = store.Load("gen", -1);
    // A missing payload loads as an empty string, which never matches because a payload has at
    // least 2000 characters.
    bool whole = store.Load<std::string>("payload", "") == Payload(gen, 2000);
    for (int i = 0; i < kKeys && whole; ++i)
        whole = store.Load(Key(i), nlohmann::json{}) == nlohmann::json{{"gen", gen}, {"slot", i}, {"coins", gen * 7 + i}};
    if (whole) return gen;
    reason = "file store mixes generations (gen key says " + std::to_string(gen) + ")";
    return -1;
}

}  // namespace StorageGeneration
