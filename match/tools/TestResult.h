#pragma once
// The records of a test run: one entry per test with its name, whether it passed and how long it took.
// Nothing fills them yet; a test runner of test scenes would.
#include "engine/assets/FieldVisitor.h"

#include <string>
#include <vector>

namespace Wobbly
{

struct TestLog
{
    std::string name;
    bool pass = false;
    float durningTime = 0.0f;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("name", name);
        f.Field("pass", pass);
        f.Field("durningTime", durningTime);
    }
};

struct TestResult
{
    std::vector<TestLog> testLogs;

    void Fields(Engine::FieldVisitor& f) { f.Field("testLogs", testLogs); }
};

} // namespace Wobbly
