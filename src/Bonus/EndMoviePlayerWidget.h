#pragma once
// The closing film "Movie\movie_trial.ogg" over the whole screen with a skip hint. It ends itself:
// 64 s after it was made (or last told "Play") the screen fades to black in a second and
// "CloseWindow" goes to the top layer; a click or any key posts "CloseWindow" at once. Closing the
// layer is the script's business.
#include "GUI/Widget.h"

#include <memory>
#include <string>

namespace Auvo {
class VideoStream;
}
namespace Render {
class Texture;
}

class EndMoviePlayerWidget : public GUI::Widget
{
public:
    static constexpr const char* kVideoFile = "Movie\\movie_trial.ogg";
    static constexpr float kFadeStart = 64.0f;

    EndMoviePlayerWidget(const std::string& name, const TiXmlElement* element);
    ~EndMoviePlayerWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    const Auvo::VideoStream* getVideo() const { return video.get(); }
    float getTime() const { return time; }
    bool isFading() const { return fading; }
    float getFade() const { return fade; }

private:
    void play();
    void fadeSound();

    std::unique_ptr<Auvo::VideoStream> video;
    bool playing = false;
    Render::Texture* skipHint = nullptr;
    float time = 0.0f;
    bool fading = false;
    float fade = 0.0f;
};
