#pragma once
// Test support: fixtures that start every test on a fresh facade process state with the test
// components registered, and keep what the test logs in `log`.
#include <gtest/gtest.h>

#include "engine/loop/EngineTest.h"
#include "engine/loop/LogCapture.h"
#include "engine/services/MainThreadQueue.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/facade/FacadeTestComponents.h"
#include "net/room/client/NetworkHandler.h"

namespace Corvid::Network::Testing
{

class FacadeProcessTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CorvidNetwork::ResetProcessState();
        RegisterFacadeTestComponents();
    }
    void TearDown() override
    {
        Engine::MainThreadQueue::Main().Clear();
        CorvidNetwork::ResetProcessState();
        EngineTest::TearDown();
    }

    Engine::LogCapture log;
};

// Offline: the room client's quit flags cleared too, and the facade state made up front.
class OfflineFacadeTest : public FacadeProcessTest
{
protected:
    void SetUp() override
    {
        FacadeProcessTest::SetUp();
        NetworkHandler::ResetProcessState();
        CorvidNetwork::State();
        // What the reset wrote is not the test's.
        log.Clear();
    }
    void TearDown() override
    {
        NetworkHandler::ResetProcessState();
        FacadeProcessTest::TearDown();
    }
};

} // namespace Corvid::Network::Testing
