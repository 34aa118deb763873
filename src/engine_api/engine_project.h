#pragma once
// EngineProject: what the host hands the app engine when it creates it. Plain C++ (no Qt).

#include <string>
#include <vector>

namespace engine {

struct EngineProject {
    // The folder of the app's files (the app library, its assets), relative to the folder that
    // holds the program; the engine resolves it there, never against the working directory.
    std::string dataFolder = "data";
    // The app's entry point; empty for the default one.
    std::string entrypoint;
    // The program's command-line arguments without the program path, in UTF-8. The app's entry
    // point receives them and does not use them.
    std::vector<std::string> entrypointArguments;
};

} // namespace engine
