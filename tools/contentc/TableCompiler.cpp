#include "tools/contentc/TableCompiler.h"

#include "framework/io/ByteArray.h"
#include "framework/tables/CompetitionLevels.h"
#include "framework/tables/Dan.h"
#include "framework/tables/Equipments.h"
#include "framework/tables/GameMessage.h"
#include "framework/tables/Level.h"
#include "framework/tables/MedalConfiguration.h"
#include "framework/tables/RelaxLevels.h"
#include "framework/tables/Role.h"
#include "framework/tables/Sound.h"
#include "tools/contentc/JsonRowReader.h"

#include <limits>

namespace Corvid::Tools
{
namespace
{
template <typename T>
std::optional<std::vector<uint8_t>> CompileRows(std::string_view table, const nlohmann::json& rows,
                                                std::string& error)
{
    if (!rows.is_array())
    {
        error = std::string(table) + ": expected an array of rows";
        return std::nullopt;
    }
    if (rows.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    {
        error = std::string(table) + ": too many rows";
        return std::nullopt;
    }
    std::vector<std::string> errors;
    FrameWork::IO::ByteArray out;
    out.Write(static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const std::string path = std::string(table) + "[" + std::to_string(i) + "]";
        if (!rows[i].is_object())
        {
            errors.push_back(path + ": expected an object");
            continue;
        }
        T row;
        JsonRowReader reader(rows[i], path, errors);
        T::Visit(row, reader);
        reader.CheckUnknownKeys();
        const size_t before = out.Length();
        row.Serialize(out);
        // A text the byte array refuses (32768 bytes or more) is left out of the row.
        FrameWork::IO::ByteArray check(
            std::span<const uint8_t>(out.Bytes().data() + before, out.Length() - before));
        T back;
        if (!back.Deserialize(check) || check.Remaining() != 0)
            errors.push_back(path + ": a text is too long for the table format");
    }
    if (!errors.empty())
    {
        error.clear();
        for (const std::string& e : errors)
            error += e + "\n";
        return std::nullopt;
    }
    return out.Bytes();
}
} // namespace

const std::vector<std::string>& TableCompiler::TableNames()
{
    static const std::vector<std::string> names = {"role",
                                                   "equipments",
                                                   "dan",
                                                   "level",
                                                   "sound",
                                                   "gamemessage",
                                                   "relaxlevels",
                                                   "competitionlevels",
                                                   "medalconfiguration"};
    return names;
}

std::optional<std::vector<uint8_t>> TableCompiler::Compile(std::string_view table, const nlohmann::json& rows,
                                                           std::string& error)
{
    using namespace Wobbly::Template;
    using namespace Game::Template;
    if (table == "role")
        return CompileRows<Role>(table, rows, error);
    if (table == "equipments")
        return CompileRows<Equipments>(table, rows, error);
    if (table == "dan")
        return CompileRows<Dan>(table, rows, error);
    if (table == "level")
        return CompileRows<Level>(table, rows, error);
    if (table == "sound")
        return CompileRows<Sound>(table, rows, error);
    if (table == "gamemessage")
        return CompileRows<GameMessage>(table, rows, error);
    if (table == "relaxlevels")
        return CompileRows<RelaxLevels>(table, rows, error);
    if (table == "competitionlevels")
        return CompileRows<CompetitionLevels>(table, rows, error);
    if (table == "medalconfiguration")
        return CompileRows<MedalConfiguration>(table, rows, error);
    error = "unknown table " + std::string(table);
    return std::nullopt;
}

} // namespace Corvid::Tools
