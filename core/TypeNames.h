#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Vestra {

// A type's full name with "." between namespaces ("Vestra.Data.IDataService"), the form in which
// configuration and service descriptors name types.
template <typename T>
std::string FullTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                               std::free);
    std::string name = status == 0 && raw ? raw.get() : typeid(T).name();
    for (size_t p = name.find("::"); p != std::string::npos; p = name.find("::", p + 1)) name.replace(p, 2, ".");
    return name;
}

// The last segment of a full name ("IDataService"); template arguments are not split.
inline std::string_view SimpleTypeName(std::string_view fullName) {
    size_t dot = fullName.rfind('.', fullName.find('<'));
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace Vestra
