#include "GUI/Video/VideoWidget.h"

#include "Auvo/VideoStream.h"
#include "Core/Util/StringUtils.h"
#include "Core/Util/Parse.h"
#include "Render/YuvTexture.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace GUI {

namespace {

// Enough pages of a film for its first picture, however its sound and pictures are interleaved.
constexpr int kPagesForFirstPicture = 8;

} // namespace

VideoWidget::VideoWidget(const std::string& name, const TiXmlElement* element) : Widget(name)
{
    freeze = true;
    isStatic = true;
    bool frameDrop = true;
    if (element)
    {
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        {
            const std::string tag = child->ValueStr();
            if (tag == "file")
                path = Xml::getStringAttribute(child, "path");
            else if (tag == "rectangle")
                setRect(IRect(Xml::getIntAttribute(child, "x"), Xml::getIntAttribute(child, "y"),
                              Xml::getIntAttribute(child, "width"), Xml::getIntAttribute(child, "height")));
        }
        frameDrop = Xml::getBoolAttribute(element, "frameDrop", true);
        loop = Xml::getBoolAttribute(element, "loop", false);
    }
    video = std::make_unique<Auvo::VideoStream>(path, loop, false, frameDrop);
    addFrameTexture();
    showRect();
}

VideoWidget::~VideoWidget() = default;

void VideoWidget::addFrameTexture()
{
    // The frame texture maps (0, 1, 0, 1) onto its used part, upside down: the picture is upright.
    if (video && video->getTexture())
        quads.Add(video->getTexture(), FRect(0.0f, 1.0f, 0.0f, 1.0f));
}

void VideoWidget::showRect()
{
    const FRect r = FRect::fromIRect(rect);
    quads.setRect(r.xStart, r.xEnd, r.yStart, r.yEnd);
}

void VideoWidget::Draw()
{
    if (video && video->hasPicture())
        quads.Draw();
}

void VideoWidget::Update(float dt)
{
    if (!video)
        return;
    video->Update(dt);
    // The stream never restarts itself: a looping widget starts it again at its end.
    if (loop && !video->IsPaused() && video->hasDecoder() && video->IsFinished())
    {
        quads.ClearEntries();
        video->Restart();
        addFrameTexture();
        showRect();
        video->SetPause(false);
        // The new loop's first picture is drawn this frame: without it the widget showed nothing
        // (a flash of the background) until a page with a picture had been read, several frames
        // on a slow machine. Each update reads one page of the file.
        for (int page = 0; page < kPagesForFirstPicture && !video->hasPicture() && !video->IsFinished(); ++page)
            video->Update(0.0f);
    }
}

void VideoWidget::AcceptMessage(const Message& message)
{
    const std::string command = message.getPublisher();
    if (!video)
        return;
    if (command == "Pause")
        video->SetPause(true);
    else if (command == "Continue")
        video->SetPause(false);
    else if (command == "Play")
    {
        quads.ClearEntries();
        video->Restart();
        addFrameTexture();
        showRect();
        video->SetPause(false);
    }
    else if (command == "SetPosition")
    {
        const std::vector<std::string> fields = splitString(message.getData(), ';', true);
        if (fields.size() == 2)
            setRect(IRect(StringToInt(fields[0]), StringToInt(fields[1]), width, height));
        else if (fields.size() == 4)
            setRect(IRect(StringToInt(fields[0]), StringToInt(fields[1]), StringToInt(fields[2]),
                          StringToInt(fields[3])));
        else
            return;
        showRect();
    }
}

} // namespace GUI
