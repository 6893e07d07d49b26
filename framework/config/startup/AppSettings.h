#pragma once
// The settings asset "app_settings": the debug switch, the application identifier, the addresses the web
// view may open, and the analytics and crash-report agents (Sdk).
#include "engine/assets/FieldVisitor.h"
#include "engine/services/Application.h"
#include "framework/sdk/SdkSettings.h"

#include <string>
#include <vector>

namespace Framework
{

class AppSettings
{
public:
    bool IsDebug = false;
    // The application's identifier, given to the engine when it has none (the stored language is kept
    // under it).
    std::string ApplicationIdentifier;
    // https addresses the in-app web view may open besides the app's own pages; none by default.
    std::vector<std::string> WebViewAllowedUrls;
    FrameWork::SdkSettings Sdk;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("IsDebug", IsDebug);
        f.Field("ApplicationIdentifier", ApplicationIdentifier);
        f.Field("WebViewAllowedUrls", WebViewAllowedUrls);
        f.Field("Sdk", Sdk);
    }

    // Gives the engine this identifier unless it has one.
    void ApplyIdentifier() const
    {
        if (Engine::Application::Identifier().empty() && !ApplicationIdentifier.empty())
            Engine::Application::SetIdentifier(ApplicationIdentifier);
    }
};

} // namespace Framework
