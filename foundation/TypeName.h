#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Tarvo::Tech {

// The class's own name without its namespace ("TarvoSDK"), as objects created on demand are named.
template <typename T>
std::string ShortTypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> full(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string name = status == 0 && full ? full.get() : typeid(T).name();
    size_t template_start = name.find('<');
    size_t colon = name.rfind("::", template_start);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The full name with its namespace, as the debug log prints it ("Tarvo.Tech.IdleArcade.Zone").
template <typename T>
std::string FullTypeName(const T& object) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> full(
        abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && full ? full.get() : typeid(object).name();
    for (size_t p = name.find("::"); p != std::string::npos; p = name.find("::", p)) name.replace(p, 2, ".");
    return name;
}

}  // namespace Tarvo::Tech
