#pragma once
// The widget of the "LoadScreen" layer: a decorated picture (the objects of
// "LoadScreen_Objects.xml"), a flask that fills as loading advances, a fade-in from black and,
// once loading has finished and the flask is full, the pulsing text "ClickToStart".
//
// While loading, the flask creeps towards 97 % of the share of this start's load steps in last
// time's count ("loadScreen..." game variable); after "LoadingFinished" it fills at 5 per second. A
// click after "LoadingFinished" posts "StartCross" (the layer's handler starts the game). In
// screensaver mode "LoadScreenSaver" is posted once when the flask is full, and every click or key
// posts "CloseWindow".
#include "GUI/Widget.h"
#include "Render/Text/TText.h"

#include <memory>
#include <vector>

class LSObject;
namespace Render {
class Texture;
}

class LoadScreenWidget : public GUI::Widget
{
public:
    static constexpr const char* kObjectsFile = "LoadScreen_Objects.xml";
    // Without last time's count the flask approaches this share of full while loading.
    static constexpr float kShareWhileLoading = 0.97f;
    // With no count from an earlier start: the steps at which the flask is half-way to that share.
    static constexpr float kUnknownHalfSteps = 100.0f;

    struct Bar
    {
        Render::Texture* liquidTexture = nullptr;
        Render::Texture* flaskTexture = nullptr;
        IPoint liquidPosition;
        IPoint position;
        float textAlpha = 0.0f;
    };

    LoadScreenWidget(const std::string& name, const TiXmlElement* element);
    ~LoadScreenWidget() override;

    bool MouseDown(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    // "LoadingFinished", "ShutDown", "KeyPress".
    void AcceptMessage(const Message& message) override;

    void LoadObjects();
    void ClearObjects();

    // Where the flask is headed while loading, for steps done of expected (0: unknown).
    static float loadingTarget(int steps, int expected);

    float getProgress() const { return progress; }
    float getFadeIn() const { return fadeIn; }
    float getPulse() const { return pulse; }
    bool isFinished() const { return finished; }
    bool isCompleted() const { return completed; }
    bool isTextShown() const { return showText; }
    const Bar& getBar() const { return bar; }
    const std::vector<std::unique_ptr<LSObject>>& getObjects() const { return objects; }
    // The objects in drawing order: greatest bound first, file order among equals.
    std::vector<LSObject*> drawingOrder() const;

private:
    void drawBar();
    void drawStartText();
    void drawFade();

    float fadeIn = 0.0f;
    float progress = 0.0f;
    std::vector<std::unique_ptr<LSObject>> objects;
    Bar bar;
    bool showText = false;
    bool finished = false;
    bool completed = false;
    float pulse = 0.0f;
    TText text;
};
