#pragma once
// Test fixture: every test starts and ends with a fresh engine, the log kept off stderr.
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Application.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

namespace Engine
{

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Log::SetEchoToStderr(false);
        Runtime::Reset();
    }
    void TearDown() override { Runtime::Reset(); }

    // Runs `count` frames of `delta` seconds each.
    static void Frames(int count, float delta = 1.0f / 60.0f)
    {
        for (int i = 0; i < count; ++i)
            Runtime::Get().Frame(delta);
    }
};

} // namespace Engine
