#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Vestra::FilteredLogger {

// The categories of the code that logs, read from the compiler's name of the calling function
// (std::source_location::function_name()).
class CallerCategories {
public:
    // The dotted name of namespaces, classes and function, without return type, parameters,
    // template arguments, lambda parts or anonymous namespaces:
    // "void Vestra::Privacy::ConsentService::Ask(int) const" -> "Vestra.Privacy.ConsentService.Ask".
    static std::string QualifiedName(std::string_view functionName);
    // Every prefix of the qualified name ending at a dot, shortest first. A name of two parts
    // (a class without namespace) gives only the first, a name of one part only itself.
    static std::vector<std::string> FromFunctionName(std::string_view functionName);
};

}  // namespace Vestra::FilteredLogger
