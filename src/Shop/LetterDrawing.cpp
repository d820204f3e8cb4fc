// The letter's drawing: the small letter, the 3-D envelope with its page, and the page itself,
// composed into the page target.
#include "Shop/Letter.h"

#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontText.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Core/Util/Parse.h"
#include "Shell/GameState/GameInfo.h"

void Letter::RenderPage()
{
    renderPage(false);
}

void Letter::RenderPageWithButton()
{
    renderPage(true);
}

void Letter::renderPage(bool withButton)
{
    // The button's place on the page holds on the screen too, with or without a target.
    buttons->SetButtonPosition("LetterClose", content.buttonPosition.x, content.buttonPosition.y);
    if (!pageTarget->BeginRender(0x00000000u))
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    // Drawn upright, y up: the meshes count their texture rows from the top and turn them round
    // for every picture, the page target's too.
    device.PushMatrix();
    if (content.paperTexture)
        content.paperTexture->DrawAtPoint(IPoint(0, 0));
    for (const LetterPageText& page : content.texts) {
        if (!page.text)
            continue;
        device.PushMatrix();
        device.Translate(math::Vector3(static_cast<float>(page.position.x), static_cast<float>(page.position.y), 0.0f));
        device.Scale(page.scaleX, page.scaleY, 1.0f);
        page.text->Draw(0.0f, 0.0f);
        device.PopMatrix();
    }
    if (withButton) {
        device.PushMatrix();
        device.ScaleUniform(1.245f);
        // The normal look, fully faded in.
        buttons->MouseMove(IPoint(-1, -1), nullptr);
        buttons->Update(1.0f);
        buttons->Draw(IPoint(0, 0), 1.0f);
        device.PopMatrix();
    }
    device.PopMatrix();
    pageTarget->EndRender();
}

void Letter::Draw()
{
    switch (state) {
    case 2:
    case 3: icon.Draw(); break;
    case 4:
    case 6: DrawScene(); break;
    case 5: {
        DrawScene();
        Render::RenderDeviceInterface& device = *Render::device;
        device.PushMatrix();
        const IPoint offset = content.buttonMouseOffset;
        device.Translate(math::Vector3(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f));
        buttons->Draw(offset, 1.0f);
        device.PopMatrix();
        break;
    }
    default: break;
    }
}

void Letter::DrawScene()
{
    Render::RenderDeviceInterface& device = *Render::device;
    camera.Begin();
    device.EnableTexturing(true);
    device.EnableDepth(true);
    device.EnableLighting(false);
    device.SetCulling(false);
    scene.Draw();
    device.EnableDepth(false);
    device.EnableTexturing(false);
    camera.End();
    if (gameInfo.getGlobalBool("DevMode", false))
        drawDeveloperText();
}

void Letter::drawDeveloperText()
{
    // Inside the 600-unit screen, in the order of the lines (the name lowest).
    Render::BindFont("arial");
    Render::PrintStringXY(100, 500, "name = " + content.name, 1.0f);
    Render::PrintStringXY(100, 520, "stopframe = " + IntToString(reverseStopFrame), 1.0f);
    Render::PrintStringXY(100, 540, "frame = " + FloatToString(scene.GetCurrentFrame()), 1.0f);
    Render::PrintStringXY(100, 560, "timer = " + FloatToString(timer), 1.0f);
}
