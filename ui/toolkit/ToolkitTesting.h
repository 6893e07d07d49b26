#pragma once
// Shared pieces of the toolkit's tests: a fresh engine with the log lines of the test kept.
#include "engine/loop/EngineTest.h"
#include "engine/services/Log.h"

#include <string>
#include <vector>

namespace FrameWork::Testing
{

class ToolkitTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        _logHandle = Engine::Log::AddMainThreadListener(
            [this](std::string_view message, std::string_view, Engine::LogKind kind)
            {
                if (kind != Engine::LogKind::Log)
                    lines.emplace_back(message);
            });
    }
    void TearDown() override
    {
        Engine::Log::RemoveListener(_logHandle);
        Engine::EngineTest::TearDown();
    }
    int CountLines(std::string_view part) const
    {
        int n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines;

private:
    int _logHandle = 0;
};

} // namespace FrameWork::Testing
