#include "framework/config/JsonReader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(JsonReader, TextThatIsNotJsonIsRefusedWithoutThrowing)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // A number beyond a double's range is refused by the parser as out of range, not as bad syntax.
    for (const Case c : {Case{"{\"a\": [1,\n 2", "t.json:2:3: not valid JSON"},
                         Case{"{\"a\": 1e400}", "t.json: not valid JSON: number overflow parsing '1e400'"},
                         Case{"[-1e400]", "t.json: not valid JSON: number overflow parsing '-1e400'"}})
    {
        std::string error;
        EXPECT_FALSE(FrameWork::JsonReader::Parse(c.text, "t.json", error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

} // namespace
