/*
 * Places createCount local copies of the playerNC template at random x and z, at height 0 and
 * unrotated, when the component begins.
 */
#include "player/character/RandomCreatePlayer.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"

namespace Wobbly
{

void RandomCreatePlayer::Fields(Engine::FieldVisitor& f)
{
    f.Field("playerNC", playerNC);
    f.Field("createCount", createCount);
}

void RandomCreatePlayer::OnBegin()
{
    for (int32_t i = 0; i < createCount; ++i)
    {
        Engine::SceneObject* copy = FrameWork::ResourceLoader::Instantiate(playerNC);
        // Each pass asks for the same template, so one failure ends the loop; copies already
        // placed stay.
        if (copy == nullptr)
            return;
        const float x = Engine::Random::Range(-30.0f, 30.0f);
        const float z = Engine::Random::Range(-30.0f, 30.0f);
        copy->GetTransform()->SetPositionAndRotation({x, 0.0f, z}, Engine::Quaternion::Identity());
    }
}

} // namespace Wobbly
