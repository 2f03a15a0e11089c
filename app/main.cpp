#include <cstdio>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

int main(int argc, char** argv) {
    Salon::Options options;
    if (auto exitCode = Salon::ParseCommandLine(argc, argv, options)) return *exitCode;
    if (!options.headless && !options.quiet)
        std::fprintf(stderr, "salon: the window front-end is not part of this build yet; running headless\n");
    return Salon::RunHeadless(argv[0], options);
}
