/*
 * Checks the curves through the type lookup: against numbers printed by a Python script, at the
 * ends and beyond them, and for which types have a function. The script prints lines of type
 * index, start, end, value and expected result, which the first test parses and compares. That
 * test needs python3 at its fixed path and the script below the source directory.
 */
#include "ui/toolkit/Easing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

using FrameWork::Tween::Easing;
using EaseType = Easing::EaseType;

namespace
{
// Without the environment variable the path is relative, so the test must then run from the source
// root.
std::string SourceDir()
{
    const char* dir = std::getenv("CORVID_SOURCE_DIR");
    return dir != nullptr ? dir : ".";
}

// Calls the pointer unchecked, so the type must be one of 0 to 31.
float Ease(EaseType type, float s, float e, float t)
{
    return Easing::GetEasingFunction(type)(s, e, t);
}
} // namespace

// Every function at interior points against a reference written from the formulas in Python.
TEST(Easing, MatchesThePythonReferenceAtInteriorPoints)
{
    // Error output is merged into the normal output, so a Python traceback shows up in the failure
    // message.
    const std::string command = "/usr/bin/python3 " + SourceDir() + "/ui/toolkit/easing_oracle.py 2>&1";
    std::string out;
    // If the pipe cannot be opened, the output stays empty and the case count below fails.
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ASSERT_EQ(::pclose(pipe), 0) << out;
    }
    std::istringstream lines(out);
    int index = 0, cases = 0;
    double s = 0, e = 0, t = 0, expected = 0;
    bool seen[32] = {};
    // Parsing stops at the first text that does not fit the pattern; the count after the loop
    // catches a short read.
    while (lines >> index >> s >> e >> t >> expected)
    {
        ASSERT_GE(index, 0);
        // Guards both the seen array and the call, since index 32 has no function.
        ASSERT_LT(index, 32);
        seen[index] = true;
        const float got = Ease(static_cast<EaseType>(index), static_cast<float>(s), static_cast<float>(e),
                               static_cast<float>(t));
        // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected 50
        // allows 0.00005.
        EXPECT_NEAR(got, expected, 1e-6 * std::max(1.0, std::abs(expected)))
            << "type " << index << " start " << s << " end " << e << " t " << t;
        ++cases;
    }
    // 14 cases for each of 32 types make 448; the loop below makes sure that no type is missing
    // from them.
    EXPECT_EQ(cases, 32 * 14);
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(seen[i]) << i;
}

TEST(Easing, EndsThatTheFormulasDoNotSpecialCase)
{
    // The exponential ends are not pinned: 2^-10 remains at the start.
    EXPECT_FLOAT_EQ(Ease(EaseType::EaseInExpo, 0, 1, 0), 0.0009765625f);
    EXPECT_FLOAT_EQ(Ease(EaseType::EaseOutExpo, 0, 1, 1), 1.0f - 0.0009765625f);
    // The elastic ends are exact.
    EXPECT_EQ(Ease(EaseType::EaseInElastic, 0, 1, 0), 0.0f);
    EXPECT_EQ(Ease(EaseType::EaseInElastic, 0, 1, 1), 1.0f);
    EXPECT_EQ(Ease(EaseType::EaseOutElastic, 3, 7, 0), 3.0f);
    EXPECT_EQ(Ease(EaseType::EaseOutElastic, 3, 7, 1), 7.0f);
    EXPECT_EQ(Ease(EaseType::EaseInOutElastic, 3, 7, 1), 7.0f);
    // Spring and Linear clamp their value; the others do not.
    EXPECT_FLOAT_EQ(Ease(EaseType::Spring, 0, 1, 1.5f), Ease(EaseType::Spring, 0, 1, 1.0f));
    EXPECT_FLOAT_EQ(Ease(EaseType::Linear, 0, 1, 1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Ease(EaseType::EaseInQuad, 0, 1, 2.0f), 4.0f);
    // The back overshoot.
    EXPECT_LT(Ease(EaseType::EaseInBack, 0, 1, 0.3f), 0.0f);
    EXPECT_GT(Ease(EaseType::EaseOutBack, 0, 1, 0.7f), 1.0f);
}

TEST(Easing, PunchHasNoFunction)
{
    EXPECT_EQ(Easing::GetEasingFunction(EaseType::Punch), nullptr);
    // The enumeration has a fixed underlying type, so -1 is a legal value for the lookup to
    // answer.
    EXPECT_EQ(Easing::GetEasingFunction(static_cast<EaseType>(-1)), nullptr);
    for (int i = 0; i < 32; ++i)
        EXPECT_NE(Easing::GetEasingFunction(static_cast<EaseType>(i)), nullptr) << i;
}
