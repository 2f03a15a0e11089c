/*
 * Keeps scene names in order, a name's position being its index, and looks them up both ways; a
 * failed lookup gives nullopt.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The scenes of the build, by index and by name.
class BuildList {
public:
    BuildList() = default;
    explicit BuildList(std::vector<std::string> names) : m_Names(std::move(names)) {}

    size_t Count() const { return m_Names.size(); }
    std::optional<std::string> NameOf(int index) const {
        // The sign is tested before the cast to unsigned. An empty list rejects every index.
        if (index < 0 || static_cast<size_t>(index) >= m_Names.size()) return std::nullopt;
        return m_Names[static_cast<size_t>(index)];
    }
    // Scans from the front, so the lowest index wins when a name occurs twice.
    std::optional<int> IndexOf(const std::string& name) const {
        for (size_t i = 0; i < m_Names.size(); ++i)
            if (m_Names[i] == name) return static_cast<int>(i);
        return std::nullopt;
    }
    const std::vector<std::string>& Names() const { return m_Names; }

private:
    std::vector<std::string> m_Names;
};

}  // namespace Engine
