/*
 * Loads the application's metadata at start, repairs what an older stored copy lacks, and then
 * answers address queries from memory. Initialize reads the node, lets it upgrade its endpoint and
 * takes shipped addresses if none are stored, then writes the changes back in one save. The
 * getters depend on that step, because before it m_Node holds just its defaults.
 */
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
    // The size test must come first, since std::equal reads as many characters from b as a has.
    // The casts keep negative char values out of std::tolower, where they are undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void ApplicationMetadataService::Initialize() {
    // Copied once, so an identifier set on Application later does not show here.
    m_Identifier = Vestra::Engine::Application::Identifier();
    Config& config = m_Core.GetConfig();
    m_Node = config.GetDeserializedPropertyTree<ApplicationMetadataConfigNode>();
    const bool upgraded = m_Node.Upgrade();
    // Both repairs run before the test below, so one save can cover the two.
    const bool filled = TakeShippedAddresses(config);
    if (!upgraded && !filled) return;
    // Only the changed fields are written back: the rest of the stored node stays as it was.
    PropertyTree tree = config.GetPropertyTree(ApplicationMetadataConfigNode::Key).value_or(PropertyTree());
    if (upgraded) tree.AddProperty("advertisingAttributionReportEndpoint", m_Node.advertisingAttributionReportEndpoint);
    if (filled) {
        tree.AddProperty("privacyPolicyUrl", m_Node.privacyPolicyUrl);
        tree.AddProperty("termsOfServiceUrl", m_Node.termsOfServiceUrl);
        tree.AddProperty("localizedUrls", nlohmann::json(m_Node.localizedUrls));
    }
    config.AddPropertyTree(ApplicationMetadataConfigNode::Key, std::move(tree));
    std::string error;
    // A store without a file is changed in memory only. If saving fails, the new values still
    // serve this run, and the next start finds the old file and repairs it again.
    if (!config.FilePath().empty() && !config.Save(&error))
        Log::WarningFormat("{0}: the upgraded '{1}' could not be saved: {2}", "ApplicationMetadataService",
                           ApplicationMetadataConfigNode::Key, error);
}

// Fills the three address fields together from the seed; true means that m_Node changed and needs
// writing back.
bool ApplicationMetadataService::TakeShippedAddresses(const Config& config) {
    // An install seeded before the build had its pages keeps no address at all: give it the
    // build's. Addresses someone has set stay.
    if (!m_Node.privacyPolicyUrl.empty() || !m_Node.termsOfServiceUrl.empty() || !m_Node.localizedUrls.empty())
        return false;
    std::optional<PropertyTree> shipped = config.GetShippedPropertyTree(ApplicationMetadataConfigNode::Key);
    if (!shipped) return false;
    ApplicationMetadataConfigNode node{};
    PropertyReader reader(config.SourceName(), ApplicationMetadataConfigNode::Key);
    reader.Read(shipped->Json(), node);
    // Without this test a seed that has no addresses would count as a change and cause a save at
    // every start.
    if (node.privacyPolicyUrl.empty() && node.termsOfServiceUrl.empty() && node.localizedUrls.empty()) return false;
    m_Node.privacyPolicyUrl = node.privacyPolicyUrl;
    m_Node.termsOfServiceUrl = node.termsOfServiceUrl;
    m_Node.localizedUrls = node.localizedUrls;
    return true;
}

// The pointer leads into m_Node, so it holds only while that list is unchanged. Language codes
// match whatever their case: "DE" finds "de".
const LocalizedPrivacyPolicyUrls* ApplicationMetadataService::Localized() const {
    if (m_Node.localizedUrls.empty()) return nullptr;
    const std::string language = SystemLocaleProvider::CultureInfo().TwoLetterISOLanguageName();
    for (const LocalizedPrivacyPolicyUrls& entry : m_Node.localizedUrls)
        if (SameIgnoringCase(entry.isoLanguageCode, language)) return &entry;
    return nullptr;
}

std::string ApplicationMetadataService::GetPrivacyPolicyUrl() const {
    // The choice is made per entry, not per field: a matching entry's address is returned as it
    // stands.
    const LocalizedPrivacyPolicyUrls* entry = Localized();
    return entry ? entry->privacyPolicyUrl : m_Node.privacyPolicyUrl;
}

std::string ApplicationMetadataService::GetTermsOfServiceUrl() const {
    const LocalizedPrivacyPolicyUrls* entry = Localized();
    return entry ? entry->termsOfServiceUrl : m_Node.termsOfServiceUrl;
}

}  // namespace Vestra::Metadata
