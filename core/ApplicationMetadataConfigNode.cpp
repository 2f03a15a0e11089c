/*
 * Replaces the stored report endpoint on an exact match, so a custom or empty one stays as set.
 */
#include "core/ApplicationMetadataConfigNode.h"

namespace Vestra::Metadata {

bool ApplicationMetadataConfigNode::Upgrade() {
    if (advertisingAttributionReportEndpoint != FORMER_ATTRIBUTION_REPORT_ENDPOINT) return false;
    advertisingAttributionReportEndpoint = ATTRIBUTION_REPORT_ENDPOINT;
    return true;
}

}  // namespace Vestra::Metadata
