/*
 * Collects the allowed keys of a JSON record together with a read function for each, then walks
 * the record and runs the matching ones. Key and UpgradableKey only register and return the reader
 * for chaining; no field changes until Read is called. The reader keeps references to the JSON,
 * the context and the fields, so all of them must outlive that call. Read stops at the first
 * error, when earlier fields may already be written.
 */
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech::IdleArcade {

// Reads one configuration record of a panel from a scene file: every key is optional (absent
// keys keep their defaults), an unknown key or a value of the wrong shape is an error naming it.
class PanelRecordReader {
public:
    PanelRecordReader(const nlohmann::json& j, Engine::FieldContext& ctx, const char* record)
        : m_Json(j), m_Ctx(ctx), m_Record(record) {}

    template <typename T>
    PanelRecordReader& Key(const char* key, T& field) {
        m_Keys.push_back({key, [&field](const nlohmann::json& v, Engine::FieldContext& ctx) {
                              return Engine::FieldCodec<T>::Read(v, field, ctx);
                          }});
        return *this;
    }
    // An upgradable by member name ("STYLIST_1") or by value.
    PanelRecordReader& UpgradableKey(const char* key, IdleArcade::Upgradable& field) {
        m_Keys.push_back({key, [&field](const nlohmann::json& v, Engine::FieldContext& ctx) {
                              // Stays empty for an unknown name and for other JSON types, so true
                              // under "Upgradable" in an item config gives: item config
                              // "Upgradable": names no upgradable: true.
                              std::optional<IdleArcade::Upgradable> u;
                              if (v.is_string()) u = UpgradableFromName(v.get<std::string>());
                              else if (v.is_number_integer()) u = UpgradableFromValue(v.get<int64_t>());
                              if (!u) {
                                  ctx.error = "names no upgradable: " + v.dump();
                                  return false;
                              }
                              field = *u;
                              return true;
                          }});
        return *this;
    }

    bool Read() {
        if (!m_Json.is_object()) {
            m_Ctx.error = std::string("a ") + m_Record + " must be an object, found " + m_Json.type_name();
            return false;
        }
        // The loop runs over the keys present in the record, which is why an absent key leaves its
        // field untouched.
        for (auto& [key, value] : m_Json.items()) {
            const Entry* entry = nullptr;
            // The search does not stop at a match, so if a key were registered twice the later
            // entry would be used.
            for (const Entry& e : m_Keys)
                if (key == e.key) entry = &e;
            if (!entry) {
                m_Ctx.error = std::string(m_Record) + ": unknown key \"" + key + "\"";
                return false;
            }
            if (!entry->read(value, m_Ctx)) {
                // Each level puts its record and key in front of the inner message, so an error in
                // a nested record shows the path down to it.
                m_Ctx.error = std::string(m_Record) + " \"" + key + "\": " + m_Ctx.error;
                return false;
            }
        }
        return true;
    }

private:
    struct Entry {
        std::string key;
        std::function<bool(const nlohmann::json&, Engine::FieldContext&)> read;
    };
    const nlohmann::json& m_Json;
    Engine::FieldContext& m_Ctx;
    const char* m_Record;
    std::vector<Entry> m_Keys;
};

}  // namespace Tarvo::Tech::IdleArcade
