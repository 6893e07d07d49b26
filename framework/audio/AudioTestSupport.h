#pragma once
// Test fixture for the sound service and the audio manager: a fresh engine, empty preferences and
// forgotten sound state around every test; frames of an exact binary length.
#include "framework/audio/AudioManager.h"
#include "framework/audio/SoundManager.h"
#include "framework/pool/ReferencePool.h"
#include "framework/routine/RoutineManager.h"
#include "framework/storage/LocalStorage.h"
#include "framework/time/TickManager.h"

#include "engine/loop/EngineTest.h"
#include "engine/services/Random.h"

#include <memory>
#include <vector>

namespace Wobbly::Testing
{

class AudioTest : public Engine::EngineTest
{
protected:
    void SetUp() override
    {
        Engine::EngineTest::SetUp();
        Forget();
        Engine::Random::SetSeed(7);
    }
    void TearDown() override
    {
        Engine::Runtime::Reset();
        Forget();
        Engine::EngineTest::TearDown();
    }
    static void Forget()
    {
        SoundManager::Reset();
        AudioManager::Reset();
        FrameWork::RoutineManager::Reset();
        Framework::TickManager::Reset();
        FrameWork::LocalStorage::DeleteAll();
    }
    // One frame of `delta` seconds with the audio manager's step and the frame clock, as the shell runs them.
    static void Step(float delta = 0.125f)
    {
        AudioManager::Update();
        Engine::Runtime::Get().Frame(delta);
        Framework::TickManager::Update(delta);
    }
    static void Steps(int count, float delta = 0.125f)
    {
        for (int i = 0; i < count; ++i)
            Step(delta);
    }
    static std::shared_ptr<const Engine::AudioClip> Clip(const char* name, float seconds)
    {
        return std::make_shared<Engine::AudioClip>(name, seconds);
    }
    // A manager configured before it starts.
    template <class Configure> static SoundManager* MakeManager(Configure&& configure)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create("Sounds");
        object->SetActive(false);
        SoundManager* manager = object->AddComponent<SoundManager>();
        configure(*manager);
        object->SetActive(true);
        return manager;
    }
    static SoundManager::SoundEntity Entity(SoundType type, std::shared_ptr<const Engine::AudioClip> clip)
    {
        SoundManager::SoundEntity e;
        e.soundType = type;
        e.audioClip = std::move(clip);
        return e;
    }
};

} // namespace Wobbly::Testing
