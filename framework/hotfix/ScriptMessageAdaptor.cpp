#include "framework/hotfix/ScriptMessageAdaptor.h"

#include "framework/log/Log.h"
#include "protocol/MessageInput.h"

#include <google/protobuf/io/coded_stream.h>

#include <exception>

namespace FrameWork
{

using Quillo::Google::Protobuf::MessageInput;
using Quillo::Google::Protobuf::ParseError;

std::unique_ptr<ScriptMessageAdaptor> ScriptMessageAdaptor::Create(std::shared_ptr<const ScriptType> type,
                                                                   std::string* error)
{
    auto fail = [&](const std::string& why) -> std::unique_ptr<ScriptMessageAdaptor>
    {
        if (error != nullptr)
            *error = why;
        return nullptr;
    };
    if (type == nullptr)
        return fail("no script type");
    if (!type->create)
        return fail(type->fullName + " cannot be created");
    for (const auto& [name, count] : {std::pair<const char*, int>{kMergeFrom, 1}, {kWriteTo, 1}, {kCalculateSize, 0},
                                      {kClear, 0}})
    {
        const ScriptMethod* method = type->FindMethod(name, count);
        if (method == nullptr || method->isStatic)
            return fail(type->fullName + " does not implement " + name + " of the message interface");
    }
    std::unique_ptr<ScriptObject> instance = type->create();
    if (instance == nullptr)
        return fail(type->fullName + " cannot be created");
    return std::unique_ptr<ScriptMessageAdaptor>(new ScriptMessageAdaptor(std::move(type), std::move(instance)));
}

ScriptMessageAdaptor::ScriptMessageAdaptor(std::shared_ptr<const ScriptType> type,
                                           std::unique_ptr<ScriptObject> instance)
    : _type(std::move(type)), _instance(std::move(instance))
{
    _mergeFrom = _type->FindMethod(kMergeFrom, 1);
    _writeTo = _type->FindMethod(kWriteTo, 1);
    _calculateSize = _type->FindMethod(kCalculateSize, 0);
    _clear = _type->FindMethod(kClear, 0);
    const ScriptMethod* appendText = _type->FindMethod(kAppendText, 1);
    _appendText = appendText != nullptr && !appendText->isStatic ? appendText : nullptr;
}

std::any ScriptMessageAdaptor::Call(const ScriptMethod* method, std::vector<std::any> args) const
{
    try
    {
        return method->invoke(_instance.get(), args);
    }
    catch (const std::exception& e)
    {
        if (!_faultLogged)
        {
            _faultLogged = true;
            Framework::Log::Error("ScriptMessageAdaptor: " + _type->fullName + "." + method->name + ": " + e.what());
        }
        return {};
    }
}

bool ScriptMessageAdaptor::MergeFrom(MessageInput& input)
{
    const std::any result = Call(_mergeFrom, {std::any(&input)});
    const bool* merged = std::any_cast<bool>(&result);
    if (merged == nullptr || !*merged)
    {
        // The script's own fault, or a call that did not run: either way the bytes were not taken.
        if (!input.Failed())
            input.Fail(ParseError::InvalidTag);
        return false;
    }
    return true;
}

void ScriptMessageAdaptor::WriteTo(google::protobuf::io::CodedOutputStream& output) const
{
    Call(_writeTo, {std::any(&output)});
}

int32_t ScriptMessageAdaptor::CalculateSize() const
{
    const std::any result = Call(_calculateSize, {});
    const int32_t* size = std::any_cast<int32_t>(&result);
    return size != nullptr && *size > 0 ? *size : 0;
}

void ScriptMessageAdaptor::Clear()
{
    Call(_clear, {});
}

void ScriptMessageAdaptor::AppendText(std::string& text) const
{
    if (_appendText != nullptr)
        Call(_appendText, {std::any(&text)});
    else
        text += "{" + _type->fullName + "}";
}

} // namespace FrameWork
