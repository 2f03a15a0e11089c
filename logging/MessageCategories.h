#pragma once
#include <source_location>
#include <string>
#include <vector>

namespace Vestra::FilteredLogger {

// The categories of one message: those it was given, or else those of its caller, worked out
// the first time a filter needs them and then shared by every output.
class MessageCategories {
public:
    MessageCategories() = default;
    explicit MessageCategories(const std::source_location& caller) : m_Function(caller.function_name()) {}
    explicit MessageCategories(std::vector<std::string> given) : m_List(std::move(given)) {}

    // The given categories; when there are none and `autogenerate` is on, the caller's.
    const std::vector<std::string>& Resolve(bool autogenerate);
    bool WasGenerated() const { return m_Generated; }

private:
    std::vector<std::string> m_List;
    const char* m_Function = nullptr;
    bool m_Generated = false;
};

}  // namespace Vestra::FilteredLogger
