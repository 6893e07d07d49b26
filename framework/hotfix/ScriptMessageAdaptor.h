#pragma once
// The backend message interface for an object of a script type: a domain class implements it by
// declaring the four methods below, and the adaptor stands for it wherever a message is taken (a
// parser, a gateway reply). A script call that fails makes the decode fail and the size 0; it is
// logged once per adaptor.
//
//     bool MergeFrom(Quillo::Google::Protobuf::MessageInput* input);
//     void WriteTo(google::protobuf::io::CodedOutputStream* output);
//     int32_t CalculateSize();
//     void Clear();
//
// and, optionally, void AppendText(std::string* text) for the text form.
#include "framework/hotfix/ScriptTypes.h"
#include "protocol/IMessage.h"

#include <memory>
#include <string>

namespace FrameWork
{

class ScriptMessageAdaptor final : public Quillo::Google::Protobuf::IMessage
{
public:
    static constexpr const char* kMergeFrom = "MergeFrom";
    static constexpr const char* kWriteTo = "WriteTo";
    static constexpr const char* kCalculateSize = "CalculateSize";
    static constexpr const char* kClear = "Clear";
    static constexpr const char* kAppendText = "AppendText";

    // A new object of the type behind the interface; null (and `error` set) when the type cannot be
    // created or lacks one of the four methods.
    static std::unique_ptr<ScriptMessageAdaptor> Create(std::shared_ptr<const ScriptType> type, std::string* error);

    bool MergeFrom(Quillo::Google::Protobuf::MessageInput& input) override;
    void WriteTo(google::protobuf::io::CodedOutputStream& output) const override;
    int32_t CalculateSize() const override;
    void Clear() override;
    void AppendText(std::string& text) const override;
    using IMessage::MergeFrom;

    ScriptObject* Instance() const { return _instance.get(); }
    const ScriptType& Type() const { return *_type; }

private:
    ScriptMessageAdaptor(std::shared_ptr<const ScriptType> type, std::unique_ptr<ScriptObject> instance);
    // The method's result; empty after a failed call.
    std::any Call(const ScriptMethod* method, std::vector<std::any> args) const;

    std::shared_ptr<const ScriptType> _type;
    std::unique_ptr<ScriptObject> _instance;
    const ScriptMethod* _mergeFrom = nullptr;
    const ScriptMethod* _writeTo = nullptr;
    const ScriptMethod* _calculateSize = nullptr;
    const ScriptMethod* _clear = nullptr;
    const ScriptMethod* _appendText = nullptr;
    mutable bool _faultLogged = false;
};

} // namespace FrameWork
