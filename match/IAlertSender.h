#pragma once
// Where alert posts go: an HTTP form post of three fields to the alert endpoint.
#include <string>

namespace Wobbly
{

struct AlertForm
{
    std::string url;
    std::string appId;
    std::string title;
    std::string msg;
};

class IAlertSender
{
public:
    virtual ~IAlertSender() = default;
    // Starts the post and returns at once; the reply is ignored.
    virtual void SendPostForm(AlertForm form) = 0;
};

} // namespace Wobbly
