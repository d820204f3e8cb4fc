#pragma once
// "VideoWidget": plays an Ogg Theora video (with its sound) in a rectangle. Layer file:
//   <VideoWidget name="..." frameDrop="true" loop="false">
//     <file path="video/demo.ogv"/>
//     <rectangle x="..." y="..." width="..." height="..."/>
//   </VideoWidget>
// Commands: "Pause", "Continue", "Play" (from the start), "SetPosition" ("x;y" keeps the size,
// "x;y;width;height" sets the rectangle). A looping video starts again when it ends; a video that
// cannot be played shows nothing.
#include "GUI/Widget.h"
#include "Render/QuadBatch.h"

#include <memory>

namespace Auvo {
class VideoStream;
}

namespace GUI {

class VideoWidget : public Widget
{
public:
    VideoWidget(const std::string& name, const TiXmlElement* element);
    ~VideoWidget() override;

    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    Auvo::VideoStream* getVideo() const { return video.get(); }
    const ::Render::QuadBatch& getQuads() const { return quads; }

private:
    void showRect();
    void addFrameTexture();

    std::unique_ptr<Auvo::VideoStream> video;
    ::Render::QuadBatch quads;
    std::string path;
    bool loop = false;
};

} // namespace GUI
