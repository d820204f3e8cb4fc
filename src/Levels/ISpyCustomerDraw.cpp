// A customer's drawing and its thermometer. A stand-in until the customer display arrives: the
// panel, the bubble text and the face are drawn, the thermometer keeps only its on/off state and
// its distance, and no thermometer picture is looked up.
#include "Levels/ISpyCustomer.h"

#include "Core/App/InputState.h"
#include "Levels/CustomerFace.h"
#include "Levels/LevelGlobals.h"
#include "Levels/LevelSounds.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "SceneObjects/ISpyItem.h"
#include "Shell/Cursor/MyCursor.h"

#include <algorithm>
#include <cmath>

void ISpyCustomer::loadTermoTextures() {}

void ISpyCustomer::Draw()
{
    if (timer < 0.0f || state == Free)
        return;
    float dx = 0.0f;
    if (state == Arriving || state == Gone || (state == Leaving && timer <= 0.5f))
        dx = shiftX * (1.0f - std::clamp(timer, 0.0f, 1.0f));
    Render::device->SetMatrixMode(1);
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(dx + position.x, static_cast<float>(position.y), 0.0f));
    if (panelTexture)
        panelTexture->DrawAtPoint(IPoint(0, 0));
    if (state == Arriving || state == Waiting)
        shownText.Draw(static_cast<float>(textOffset.x), static_cast<float>(textOffset.y));
    if (face)
        face->Draw();
    Render::device->PopMatrix();
}

void ISpyCustomer::drawTermo() {}

void ISpyCustomer::updateTermoPulse(float dt)
{
    if (!termoOn)
        termoEasing = false;
}

void ISpyCustomer::setTermo(bool on)
{
    const auto wanted = std::find_if(order.objects.begin(), order.objects.end(),
                                     [](const ISpyItem* item) { return !item->IsFound(); });
    if (wanted == order.objects.end())
        return;
    if (on)
    {
        termoShown = 160.0f;
        termoOn = true;
        termoPulse = 0.0f;
        termoEasing = true;
        termoHover = false;
        termoPoints = (*wanted)->getGlitterPoints();
        const IPoint mouse = Core::InputState::getMousePos();
        updateTermo(IPoint(mouse.x - ISpyField::getScreenOffsetX(), mouse.y));
        return;
    }
    termoTime = 0.0f;
    if (termoOn)
    {
        if (termoSoundDue)
        {
            levelSounds().PlaySample("EndTermoHint", false);
            termoSoundDue = false;
        }
        termoEasing = true;
        termoShown = std::min(termoTarget, 300.0f);
        termoTarget = 160.0f;
        termoPulse = 0.0f;
    }
    termoOn = false;
    termoHover = false;
}

void ISpyCustomer::updateTermo(const IPoint& p)
{
    if (state == Gone && levelState == LevelPlaying && field)
    {
        const bool hovered = onMoneySpot(p);
        if (hovered && gameCursor)
            gameCursor->SetActive();
        field->getDesk().getLevelMoney().setPileHover(position.y, hovered);
    }
    if (!termoOn)
        return;
    float nearest = -1.0f;
    for (const IPoint& point : termoPoints)
    {
        const float dx = static_cast<float>(p.x - point.x);
        const float dy = static_cast<float>(p.y - point.y);
        const float squared = dx * dx + dy * dy;
        nearest = nearest < 0.0f ? squared : std::min(nearest, squared);
    }
    termoTarget = nearest < 0.0f ? 1000.0f : std::sqrt(nearest);
}
