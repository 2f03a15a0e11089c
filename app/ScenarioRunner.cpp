#include "app/ScenarioRunner.h"

#include <cstdio>

namespace Salon {

int RunScenario(const char* /*executable*/, const Options& /*options*/) {
    std::fprintf(stderr, "salon: scenario runs are not built yet\n");
    return 1;
}

}  // namespace Salon
