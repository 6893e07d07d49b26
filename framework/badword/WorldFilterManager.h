#pragma once
// The bad-word front: Register loads the keyword tables ("BadWord") once at start-up; HadBadWord and
// Filter answer for UTF-8 texts. Before the tables arrive (or when the asset is missing) nothing is a
// bad word and Filter returns the text unchanged.
#include "framework/badword/StringSearch.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class AsyncOperation;
}

namespace FrameWork
{

class WorldFilterManager
{
public:
    static constexpr const char* kAssetAddress = "BadWord";

    // Starts the asynchronous load; the tables are replaced when it completes.
    static std::shared_ptr<Engine::AsyncOperation> Register();
    static bool HadBadWord(std::string_view text);
    // Every keyword masked by '*', one per UTF-16 code unit.
    static std::string Filter(std::string_view text);

    static const StringSearch& Search();
    // Empty tables again (for tests).
    static void Reset();
};

} // namespace FrameWork
