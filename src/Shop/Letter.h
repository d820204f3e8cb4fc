#pragma once
// The story letter of the estate screen. A small envelope flies in to its place beside the menu,
// waits there and shakes with a soft ring until it is clicked; the 3-D envelope then opens on the
// screen and its page shows the letter's texts, photo and close button; the close button folds the
// page away and reports the end of the story step to the shop and the hall. One letter, owned by
// the shop; the letter task starts it and waits for it.
//
// States: 0 idle, 1 waiting for the start delay, 2 flying in, 3 standing, 4 opening, 5 reading,
// 6 closing. The owner may set state 0 at any time.
#include "Quests/StoryLetter.h"
#include "Shell/HandButtons/HandButtonList.h"
#include "Shell/Transitions/RenderTargetHolder.h"
#include "Shop/KeyFrameMeshSet.h"
#include "Shop/LetterContent.h"
#include "Shop/LetterIcon.h"
#include "Shop/LetterSound.h"
#include "Shop/MeshCamera.h"
#include "math/IPoint.h"
#include "math/Vector3.h"

#include <functional>
#include <memory>
#include <string>

class ShopHall;
namespace Render {
class Texture;
}
namespace Core {
class Cursor;
}

class Letter : public StoryLetter
{
public:
    static constexpr const char* kModelFile = "Letter_Animation.xml";
    static constexpr float kFrameRate = 24.0f;

    Letter();
    ~Letter() override;
    Letter(const Letter&) = delete;
    Letter& operator=(const Letter&) = delete;

    // Where the letter reports: the shop's own widget and the hall (the game's: the widget "Shop"
    // of the layer "Shop" and the current hall). Null keeps the game's. The sound defaults to the
    // sound manager.
    void Connect(std::function<void(const Message&)> toShop, ShopHall* hall);
    void SetSound(LetterSound* sound);

    void LoadAnimation();
    // The close button from "LetterSettings.xml" (the old one is deleted).
    void LoadButton();
    void Start(const std::string& contentName, float delay) override;
    void StartNext(float delay);
    void Close();
    void StopNeedClick();
    void Update(float dt);
    void Draw();
    void MouseMove(const IPoint& point, Core::Cursor* cursor = nullptr);
    bool MouseDown(const IPoint& point, Core::Cursor* cursor = nullptr);
    void MouseUp(const IPoint& point, Core::Cursor* cursor = nullptr);
    void OnKeyPress(const Message& message);

    int GetState() const override { return state; }
    // The owner's way to end a letter at once (state 0). A letter ended so still stops its ring and
    // lets the hall's characters go when it had paused them: nothing else would.
    void SetState(int newState);
    bool IsOpen() const { return state >= 4 && state <= 6; }
    bool IsWaiting() const { return state == 2 || state == 3; }
    bool IsNecessary() const { return content.necessary; }

    const LetterContent& getContent() const { return content; }
    const LetterIcon& getIcon() const { return icon; }
    KeyFrameMeshSet& getScene() { return scene; }
    MeshCamera& getCamera() { return camera; }
    RenderTargetHolder& getPageTarget() { return *pageTarget; }
    HandButtonList& getButtons() { return *buttons; }
    float getTimer() const { return timer; }
    bool isHovered() const { return hovered; }
    int getNeedClickSound() const { return needClickSound; }

    // The page: paper and texts, drawn top-down into the page target; with the close button too.
    void RenderPage();
    void RenderPageWithButton();
    void DrawScene();

private:
    void loadContent(const std::string& contentName);
    void bindPictures();
    void updateFallbackPictures();
    void updateWaiting(float dt);
    void updateFlying(float dt);
    void updateStanding(float dt);
    void updateOpening(float dt);
    void updateClosing(float dt);
    void finishOpening();
    void finishClosing();
    void fadeNeedClick();
    void renderPage(bool withButton);
    void drawDeveloperText();
    void toShop(const Message& message);
    ShopHall& hall();

    int state = 0;
    LetterContent content;
    MeshCamera camera;
    KeyFrameMeshSet scene;
    math::Vector3 cameraBase;
    LetterIcon icon;
    float frameRate = kFrameRate;
    std::unique_ptr<RenderTargetHolder> pageTarget;
    std::unique_ptr<HandButtonList> buttons;
    float timer = 0.0f;
    float closeFraction = 0.0f;
    int needClickSound = -1;
    int reverseStopFrame = 31;
    int openFrame = 55;
    bool hovered = false;
    // The model held no mesh: the envelope cannot open, so the letter goes straight to reading.
    bool sceneEmpty = true;
    // The model's own photo and paper, shown by a letter that names none.
    Render::Texture* modelPhoto = nullptr;
    Render::Texture* modelPaper = nullptr;

    std::function<void(const Message&)> shopLink;
    ShopHall* hallLink = nullptr;
    LetterSound* sound = nullptr;
};
