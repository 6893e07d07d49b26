#pragma once
// The base of the test components of test scenes: a score and a free text that a test run reads.
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class TestBase : public Engine::Component
{
public:
    int32_t getPoint() const { return point; }
    const std::string& getExternalInfo() const { return externalInfo; }
    // Back to the state before the test: no score.
    virtual void initTest();

    void Fields(Engine::FieldVisitor& f);

    int32_t point = 0;
    std::string externalInfo;
};

} // namespace Wobbly
