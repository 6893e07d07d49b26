#include "bots/AIConfigData.h"

#include "engine/services/Random.h"
#include "framework/loading/ResourceLoader.h"

namespace Wobbly
{

bool AIConfigData::GetDice(float probability)
{
    return Engine::Random::Value() < probability;
}

std::shared_ptr<const AIConfigData> AIConfigData::Load(std::string_view address)
{
    return FrameWork::ResourceLoader::Load<AIConfigData>(address);
}

void AIConfigData::Fields(Engine::FieldVisitor& f)
{
    f.Field("firstJump", firstJump);
    f.Field("doubleJump", doubleJump);
    f.Field("waitRun", waitRun);
    f.Field("waitDoubleJump", waitDoubleJump);
    f.Field("waitReallyWait", waitReallyWait);
    f.Field("defendAreaScale", defendAreaScale);
    f.Field("beFool", beFool);
}

} // namespace Wobbly
