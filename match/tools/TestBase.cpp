/*
 * Resets the score to zero, leaving externalInfo alone, and lists both fields for a visitor.
 */
#include "match/tools/TestBase.h"

#include "engine/assets/FieldVisitor.h"

namespace Wobbly
{

void TestBase::initTest()
{
    point = 0;
}

void TestBase::Fields(Engine::FieldVisitor& f)
{
    f.Field("point", point);
    f.Field("externalInfo", externalInfo);
}

} // namespace Wobbly
