#include "app/desktop/DesktopApp.h"

#include <cstdio>

#include "app/HeadlessRunner.h"

namespace Salon::Desktop {

int RunWindow(const char* executable, const Options& options) {
    if (!options.quiet) std::fprintf(stderr, "salon: the window front-end is not part of this build yet; running headless\n");
    return RunHeadless(executable, options);
}

int RunScreenshot(const char* /*executable*/, const Options& /*options*/) {
    std::fprintf(stderr, "salon: screenshots are not built yet\n");
    return 1;
}

}  // namespace Salon::Desktop
