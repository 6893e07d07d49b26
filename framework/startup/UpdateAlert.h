#pragma once
// The start-up dialog of the network alert and the update prompt: a message and a confirm button.
// It has no cancel control, so OnCancel is never raised.
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/localization/Localize.h"

#include <functional>
#include <string>


namespace FrameWork
{

class UpdateAlert : public Engine::Component
{
public:
    std::function<void()> OnConfirm;
    std::function<void()> OnCancel;
    Engine::Ref<Engine::Button> _buttonConfirm;
    Engine::Ref<Engine::Text> _desc;
    Engine::Ref<Localization::Localize> _txtConfirm;

    void Fields(Engine::FieldVisitor& f);

    bool IsShow() const;
    void Show();
    void Hide();
    // The message is the key's text in the current language (a key the table lacks shows unchanged).
    void SetData(const std::string& descKey);
    const std::string& DescKey() const { return _descKey; }
    void OnConfirmClick();

    void OnCreated() override;

private:
    std::string _descKey;
    int _listener = 0;
};

} // namespace FrameWork
