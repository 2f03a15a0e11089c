/*
 * Supplies a fixed, read-only table of names and version texts, built on the first call.
 */
#pragma once
#include <map>
#include <string>

namespace Quillon::HyperCasual {

// The publisher framework's modules and their versions, then the application's identity.
// Informational only.
struct OrvexCoreModules {
    static const std::map<std::string, std::string>& Modules() {
        // Built once and const, so a reference can be handed out for the whole run. The map sorts
        // by key, so iteration starts at "Application Identifier", not at the first entry written.
        static const std::map<std::string, std::string> modules = {
            {"Vestra.Core", "1.12.0.0/beta"},
            {"Vestra.Logging", "1.4.2.0/beta"},
            {"Vestra.Privacy", "1.8.1.0/beta"},
            {"Vestra.Localization", "1.6.0.0/beta"},
            {"Vestra.RemoteAssets", "1.3.3.0/beta"},
            {"Vestra.CrossPromo", "2.1.0.0/beta"},
            {"Vestra.Application", "1.2.0.0/beta"},
            {"Bundle Version", "0.1"},
            {"Product Name", "Brivella"},
            {"Application Identifier", "com.Tarvo.Brivella"},
        };
        return modules;
    }
};

}  // namespace Quillon::HyperCasual
