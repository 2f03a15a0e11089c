/*
 * Works out a message's categories from its caller's function name on demand.
 */
#include "logging/MessageCategories.h"

#include "logging/CallerCategories.h"

namespace Vestra::FilteredLogger {

const std::vector<std::string>& MessageCategories::Resolve(bool autogenerate) {
    if (m_List.empty() && autogenerate && !m_Generated && m_Function) {
        // Marks an empty result as done too, so it is not retried.
        m_Generated = true;
        m_List = CallerCategories::FromFunctionName(m_Function);
    }
    return m_List;
}

}  // namespace Vestra::FilteredLogger
