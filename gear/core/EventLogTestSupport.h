#pragma once
// Test support: the battle event log of a gear test. The logger stands on the object the gear looks it
// up by ("GameFlowController"), writes into a scratch folder of the test's own (one per process, so
// that test programs run side by side) on a fixed clock, and its records are read back by a part of
// their text.
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "match/logs/Aclogger.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Wobbly::Testing
{

class EventLogCapture
{
public:
    // The scratch folder's name starts with `name`.
    explicit EventLogCapture(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / (name + "_log_" + std::to_string(::getpid())))
    {
    }

    // In a fixture's SetUp, once the scene is up.
    void Start()
    {
        Aclogger::Settings settings;
        settings.logPath = folder.string();
        logObject = Engine::SceneObject::Create("GameFlowController");
        logger = logObject->AddComponent<Aclogger>(settings, [] { return int64_t{1'800'000'000'000}; });
    }
    // In the fixture's TearDown, before the scene goes.
    void Stop()
    {
        Engine::Object::DestroyImmediate(logObject);
        std::filesystem::remove_all(folder);
    }
    // The lines written so far that hold `part`.
    std::vector<std::string> Records(const std::string& part)
    {
        logger->Flush();
        std::vector<std::string> lines;
        if (!std::filesystem::exists(folder))
            return lines;
        for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
        {
            std::ifstream in(file.path());
            for (std::string line; std::getline(in, line);)
                if (line.find(part) != std::string::npos)
                    lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path folder;
    Engine::SceneObject* logObject = nullptr;
    Aclogger* logger = nullptr;
};

} // namespace Wobbly::Testing
