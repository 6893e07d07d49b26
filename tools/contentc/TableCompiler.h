#pragma once
// Compiles an authored table (a JSON array of row objects) into the binary table the game reads: a
// signed 32-bit row count, then the rows in their byte layout.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvid::Tools
{

class TableCompiler
{
public:
    // The table names the compiler knows: "role", "equipments", "dan", "level", "sound", "gamemessage",
    // "relaxlevels", "competitionlevels", "medalconfiguration".
    static const std::vector<std::string>& TableNames();

    // None, with every problem in `error` (one per line, each naming the row and key), when the table
    // is unknown or a row does not fit its layout.
    static std::optional<std::vector<uint8_t>> Compile(std::string_view table, const nlohmann::json& rows,
                                                       std::string& error);
};

} // namespace Corvid::Tools
