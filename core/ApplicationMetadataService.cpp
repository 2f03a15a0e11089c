#include "core/ApplicationMetadataService.h"

#include <algorithm>
#include <cctype>

#include "core/Application.h"
#include "core/Core.h"
#include "core/SystemLocaleProvider.h"
#include "logging/Log.h"

namespace Vestra::Metadata {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void ApplicationMetadataService::Initialize() {
    m_Identifier = Vestra::Engine::Application::Identifier();
    Config& config = m_Core.GetConfig();
    m_Node = config.GetDeserializedPropertyTree<ApplicationMetadataConfigNode>();
    if (!m_Node.Upgrade()) return;
    // Only the moved field is written back: the rest of the stored node stays as it was.
    PropertyTree tree = config.GetPropertyTree(ApplicationMetadataConfigNode::Key).value_or(PropertyTree());
    tree.AddProperty("advertisingAttributionReportEndpoint", m_Node.advertisingAttributionReportEndpoint);
    config.AddPropertyTree(ApplicationMetadataConfigNode::Key, std::move(tree));
    std::string error;
    if (!config.FilePath().empty() && !config.Save(&error))
        Log::WarningFormat("{0}: the upgraded '{1}' could not be saved: {2}", "ApplicationMetadataService",
                           ApplicationMetadataConfigNode::Key, error);
}

const LocalizedPrivacyPolicyUrls* ApplicationMetadataService::Localized() const {
    if (m_Node.localizedUrls.empty()) return nullptr;
    const std::string language = SystemLocaleProvider::CultureInfo().TwoLetterISOLanguageName();
    for (const LocalizedPrivacyPolicyUrls& entry : m_Node.localizedUrls)
        if (SameIgnoringCase(entry.isoLanguageCode, language)) return &entry;
    return nullptr;
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl() const {
    const LocalizedPrivacyPolicyUrls* entry = Localized();
    return entry ? entry->privacyPolicyUrl : m_Node.privacyPolicyUrl;
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl() const {
    const LocalizedPrivacyPolicyUrls* entry = Localized();
    return entry ? entry->termsOfServiceUrl : m_Node.termsOfServiceUrl;
}

}  // namespace Vestra::Metadata
