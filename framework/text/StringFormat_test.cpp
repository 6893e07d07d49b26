#include "framework/text/StringFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using FrameWork::Format;
using FrameWork::FormatArg;
using FrameWork::StringFormat;

namespace
{

struct ValueCase
{
    FormatArg value;
    const char* specifier;
    const char* expected;
};

// Every specifier the system's texts, logs and tables use, plus the neighbours that show the rules.
TEST(StringFormatTest, RendersValuesAsTheInvariantCultureDoes)
{
    const ValueCase cases[] = {
        // "{0}" of numbers, texts and flags
        {42, "", "42"},
        {-7, "", "-7"},
        {uint64_t{18446744073709551615u}, "", "18446744073709551615"},
        {int64_t{-9223372036854775807 - 1}, "", "-9223372036854775808"},
        {true, "", "True"},
        {false, "", "False"},
        {'x', "", "x"},
        {"text", "D2", "text"},
        // shortest round trip, general layout
        {0.5, "", "0.5"},
        {0.1f, "", "0.1"},
        {1.0 / 3.0, "", "0.3333333333333333"},
        {1.0f / 3.0f, "", "0.33333334"},
        {100.0, "", "100"},
        {-0.0, "", "-0"},
        {1e14, "", "100000000000000"},
        {1e15, "", "1E+15"},
        {1.5e-5, "", "1.5E-05"},
        {0.0001, "", "0.0001"},
        {1e6f, "", "1000000"},
        {1e7f, "", "1E+07"},
        {1e8f, "", "1E+08"},
        {16777216.0f, "", "16777216"},
        {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
        // D with precision
        {5, "D2", "05"},
        {123, "D2", "123"},
        {-5, "D2", "-05"},
        {7, "D3", "007"},
        {2024, "D4", "2024"},
        {3, "d4", "0003"},
        // hexadecimal
        {255, "x2", "ff"},
        {10, "x2", "0a"},
        {255, "X2", "FF"},
        {uint8_t{0x7}, "x2", "07"},
        {int8_t{-1}, "x2", "ff"},
        {-1, "X", "FFFFFFFF"},
        {int64_t{-2}, "x", "fffffffffffffffe"},
        // fixed point, ties to even on the exact value
        {12.0, "F1", "12.0"},
        {-3.5f, "F1", "-3.5"},
        {140.25, "F1", "140.2"},
        {140.35, "F1", "140.3"},
        {2.5, "F0", "2"},
        {1.005, "f2", "1.00"},
        {0.125, "f2", "0.12"},
        {-0.04, "F1", "-0.0"},
        {3.14159f, "f2", "3.14"},
        {7, "F1", "7.0"},
        {1.5, "F", "1.50"},
        {1234567.891, "N2", "1,234,567.89"},
        {-1234, "N0", "-1,234"},
        // custom patterns: 15 (double) or 7 (float) significant digits, then half away from zero
        {5, "00", "05"},
        {65, "00", "65"},
        {125, "00", "125"},
        {0, "00", "00"},
        {59.6, "0", "60"},
        {2.5, "0", "3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {16.66667f, "0.0", "16.7"},
        {0.04, "0.0", "0.0"},
        {-0.04, "0.0", "0.0"},
        {-0.5, "0.0", "-0.5"},
        {0.0, "0.0", "0.0"},
        {59.94006f, "0.", "60"},
        {12.0, "0.", "12"},
        {99.96, "0.0", "100.0"},
        {3, "0.0", "3.0"},
        {1.25, "#.##", "1.25"},
        {0.5, "#.##", ".5"},
        {1.0, "0.##", "1"},
        {1234567, "#,##0", "1,234,567"},
        {1234567, "0,", "1235"},
        {7, "'#'0", "#7"},
        {7, "\\#0", "#7"},
        {8, "0 ms", "8 ms"},
    };
    for (const auto& c : cases)
    {
        std::string out;
        ASSERT_TRUE(StringFormat::TryFormatValue(out, c.value, c.specifier))
            << c.specifier << " -> " << c.expected;
        EXPECT_EQ(out, c.expected) << "specifier \"" << c.specifier << "\"";
    }
}

struct CompositeCase
{
    const char* format;
    std::string expected;
    std::string actual;
};

TEST(StringFormatTest, RendersEveryCompositeFormThePiecesUse)
{
    const CompositeCase cases[] = {
        {"[{0}.{1}]->{2}", "[08/14/2024 08:14:02.7]->hi",
         Format("[{0}.{1}]->{2}", "08/14/2024 08:14:02", 7, "hi")},
        {"{0:D2}:{1:D2}:{2:D2}", "01:01:01", Format("{0:D2}:{1:D2}:{2:D2}", 1, 1, 1)},
        {"{0:D2}:{1:D2}:{2:D2}", "100:00:00", Format("{0:D2}:{1:D2}:{2:D2}", 100, 0, 0)},
        {"{0:00}:{1:00}", "02:05", Format("{0:00}:{1:00}", 125 / 60, 125 % 60)},
        {"{0:0.0} ms ({1:0.} fps)({2}x{3})", "16.7 ms (60 fps)(1280x720)",
         Format("{0:0.0} ms ({1:0.} fps)({2}x{3})", 0.0166667f * 1000, 1 / 0.0166667f, 1280, 720)},
        {"FPS: {0:0}", "FPS: 30", Format("FPS: {0:0}", 30.2f)},
        {"{0}:{1:D2}:{2:D2}.{3:D3}", "1:02:03.004", Format("{0}:{1:D2}:{2:D2}.{3:D3}", 1, 2, 3, 4)},
        {"{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z", "2024-03-09T07:05:00Z",
         Format("{0:D4}-{1:D2}-{2:D2}T{3:D2}:{4:D2}:{5:D2}Z", 2024, 3, 9, 7, 5, 0)},
        {"{0}-{1}-{2:D2}{3:D2}{4:D2}-{5:D2}{6:D2}{7:D2}-{8:D3}", "7-3-20240309-070500-042",
         Format("{0}-{1}-{2:D2}{3:D2}{4:D2}-{5:D2}{6:D2}{7:D2}-{8:D3}", 7, 3, 2024, 3, 9, 7, 5, 0, 42)},
        {"({0},{1})", "(3,-4)", Format("({0},{1})", 3, -4)},
        {"({0}, {1}, {2})", "(12.0, -3.5, 140.2)",
         FrameWork::StringFormat::ToString(12.0, "F1") == "12.0"
             ? Format("({0}, {1}, {2})", StringFormat::ToString(12.0, "F1"),
                      StringFormat::ToString(-3.5, "F1"), StringFormat::ToString(140.2, "F1"))
             : std::string()},
        {"Unknon LogLevel {0}", "Unknon LogLevel 9", Format("Unknon LogLevel {0}", 9)},
        {"escapes", "{0} }", Format("{{0}} }}")},
        {"alignment", "[   5|5   ]", Format("[{0,4}|{0,-4}]", 5)},
        {"repeat and order", "b a b", Format("{1} {0} {1}", "a", "b")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.format;
}

TEST(StringFormatTest, MalformedFormatsFailAndFormatFallsBackToTheText)
{
    const char* bad[] = {"{", "}", "{0", "{2}", "{a}", "{0:D2", "{ 0}", "{0,}", "{0:Q}", "{0:D2}{2}"};
    for (const char* f : bad)
    {
        std::string out;
        const FormatArg args[] = {1, 2};
        EXPECT_FALSE(StringFormat::TryFormatTo(out, f, args)) << f;
        EXPECT_EQ(StringFormat::Format(f, args), f) << f;
    }
    std::string out;
    EXPECT_FALSE(StringFormat::TryFormatValue(out, 1.5, "D2"));
    EXPECT_FALSE(StringFormat::TryFormatValue(out, 1.5, "x2"));
}

struct Named
{
    std::string ToString() const { return "named"; }
};

TEST(StringFormatTest, ObjectsWithToStringFormatAsTheirText)
{
    EXPECT_EQ(Format("<{0}>", Named{}), "<named>");
    const FormatArg a = Named{};
    const FormatArg copy = a;
    EXPECT_EQ(copy.Text(), "named");
}

} // namespace
