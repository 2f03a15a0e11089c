/*
 * Translates the file downloader's result into the status that asset requests report.
 */
#include "assets/AssetsRequestStatusCode.h"

namespace Vestra::Assets {

AssetsRequestStatusCode MapDownloadStatus(IO::FileDownloadStatusCode code) {
    using In = IO::FileDownloadStatusCode;
    using Out = AssetsRequestStatusCode;
    switch (code) {
        case In::Success: return Out::Success;
        // Callers see one status for both, so they cannot tell them apart.
        case In::FileSaveFailed:
        case In::FileAlreadyExist: return Out::ResourceSaveFailed;
        case In::NoSpaceOnDisk: return Out::NoSpaceOnDisk;
        case In::BadWebRequest: return Out::BadWebRequest;
        case In::WebRequestCanceled: return Out::WebRequestCanceled;
        case In::ServerError: return Out::ServerError;
        // Because of this default, compilers typically stay quiet about unhandled codes.
        default: return Out::UnknownError;
    }
}

}  // namespace Vestra::Assets
