#pragma once
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "foundation/TypeName.h"

namespace Tarvo::Tech {

// Debug lines of the framework's zone code, written only while the game manager exists and its
// game constant's logging level is Debug. Never creates the game manager.
class D {
public:
    // "<object name>--<Namespace.Type> -- <value>"
    template <typename T>
    static void Log(const Engine::GameObject& gameObj, const T& obj, std::string_view value) {
        if (IsLogging()) Write(gameObj.Name() + "--" + FullTypeName(obj) + " -- " + std::string(value));
    }
    // "<Namespace.Type> -- <value>"
    template <typename T>
    static void Log(const T& obj, std::string_view value) {
        if (IsLogging()) Write(FullTypeName(obj) + " -- " + std::string(value));
    }
    static bool IsLogging();

private:
    static void Write(const std::string& line);
};

}  // namespace Tarvo::Tech
