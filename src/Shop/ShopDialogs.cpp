/*
 * Binds the shop's dialogue and butler interfaces to the characters' code. The dialogue side wraps
 * one container and passes calls straight to it. The butler side keeps no pointer between calls:
 * it asks ScriptCharacters for the current one, so a butler who has been replaced or removed is
 * not reached through an old pointer.
 */
#include "Shop/ShopDialogs.h"

#include "Characters/DialogContainer.h"
#include "Characters/LittlePeople.h"
#include "Shell/ScriptInterface/ScriptCharacters.h"
#include "Shell/ScriptInterface/Unavailable.h"

namespace {

class CharacterDialogs : public ShopDialogs
{
public:
    void Load(GUI::Widget* owner, const std::string& file) override { container.Load(owner, file); }
    void StartDialog(const std::string& name, const std::string& endFunction, int shadeAlpha) override
    {
        container.StartDialog(name, endFunction, shadeAlpha);
    }
    void ResetDialog() override { container.ResetDialog(); }
    bool IsActive() const override { return container.IsActive(); }
    void Update(float dt) override { container.Update(dt); }
    void Draw() override { container.Draw(); }
    void MouseMove(const IPoint& point) override { container.MouseMove(point); }
    void MouseDown(const IPoint& point) override { container.MouseDown(point); }

private:
    DialogContainer container;
};

} // namespace

std::unique_ptr<ShopDialogs> MakeShopDialogs()
{
    // The caller owns the result, and a second call makes a second container, so two lists do not
    // share a running dialogue.
    return std::make_unique<CharacterDialogs>();
}

bool CurrentShopButler::Exists()
{
    return ScriptCharacters::currentButler() != nullptr;
}

void CurrentShopButler::AcceptMessage(const Message& message)
{
    if (!ScriptCharacters::SendToCurrentButler(message))
        logOnce("Shop: no butler; \"" + message.getPublisher() + "\" is dropped");
}

IPoint CurrentShopButler::GetPosition()
{
    LittlePeople* butler = ScriptCharacters::currentButler();
    if (!butler)
        return IPoint();
    // The casts cut the fraction off towards zero: 10.9 becomes 10 and -0.5 becomes 0.
    const FPoint at = butler->GetPosition();
    return IPoint(static_cast<int>(at.x), static_cast<int>(at.y));
}

void CurrentShopButler::Wait(float seconds)
{
    if (LittlePeople* butler = ScriptCharacters::currentButler())
        butler->Wait(seconds);
}

bool CurrentShopButler::StartPhoneDialog(const std::string& name, float wait, bool placeAtRandom)
{
    LittlePeople* butler = ScriptCharacters::currentButler();
    // Without a butler the && stops early and the answer is false, as for a call not made.
    return butler && butler->StartPhoneDialog(name, wait, placeAtRandom);
}
