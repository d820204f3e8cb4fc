/*
 * Plays a chain of films on a skewed quad between the object's picture and an optional top
 * picture. Clicks and messages only choose a channel and raise a request or start a fade; Update
 * then opens the streams, moves the fade and swaps films. The sign of the fade value carries its
 * direction: below zero the screen is coming on, above zero it is going off, and zero is steady.
 */
#include "Hall/TV.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include "Auvo/VideoStream.h"
#include "Core/Util/Log.h"
#include "Core/Util/Parse.h"
#include "Estate/SceneSounds.h"
#include "Estate/DecorationXml.h"
#include "Hall/HallDecorationParts.h"
#include "Render/ColorStack.h"
#include "Render/Draw2D.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/YuvTexture.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/Attributes.h"
#include "math/Random.h"

namespace {

constexpr float kFadeSpeed = 2.0f;   // half a second

// The channel draws need a result below 1, so they rely on math::rand() staying within 0 to 32767.
float randomUnit() { return static_cast<float>(math::rand()) / 32768.0f; }

} // namespace

// Members are initialised in the order of their declaration, so texTopID must stay declared before
// texTop, which is looked up from it.
TV::TV(const rapidxml::xml_node<char>& node, std::string objectName)
    : GardenStaticTexture(node, std::move(objectName)), localTimeScale(DecorationTimeScale(node)),
      texTopID(Xml::getStringAttribute(&node, "texTop")), texTop(DecorationTexture(texTopID)),
      posTop(DecorationChildPoint(node, "posTop")), posTV(DecorationChildPoint(node, "posTV")),
      sizeTV(DecorationChildPoint(node, "sizeTV")), shift(Xml::getFloatAttribute(&node, "shift", 0.0f)),
      blueScreen(DecorationTexture("TV_blue"))
{
}

// Defined here because the header only forward-declares VideoStream, and destroying the unique_ptr
// members needs the complete type.
TV::~TV() = default;

std::string TV::ChannelFile(int number) { return "Movie\\tv" + std::to_string(number) + ".ogg"; }

bool TV::tvReklama() const { return gameInfo.getGlobalBool("tvReklama", false); }

std::unique_ptr<Auvo::VideoStream> TV::openChannel(int number)
{
    // A channel that failed once is not tried again by this object, which also keeps the log to
    // one line per channel.
    if (missingChannels.count(number))
        return nullptr;
    auto film = std::make_unique<Auvo::VideoStream>(ChannelFile(number), false, false, true);
    if (!film->hasDecoder()) {
        missingChannels.insert(number);
        logError("TV: channel " + std::to_string(number) + " has no film \"" + ChannelFile(number) +
                 "\"; it shows the blue screen");
        return nullptr;
    }
    film->SetPause(false);
    return film;
}

// --- Drawing -----------------------------------------------------------------------------------------

void TV::Draw()
{
    if (appearing) {
        DrawAppearing();
    } else {
        pushPlace();
        if (texture)
            drawPicture(texture, IPoint());
        // Fading in, -0.25 gives an opacity of 0.75; fading out, 0.25 gives 0.25; a steady 0 gives
        // full opacity.
        Render::BeginAlpha(screenFade < 0.0f ? 1.0f + screenFade : screenFade > 0.0f ? screenFade : 1.0f);
        drawScreen();
        Render::EndAlpha();
        if (texTop)
            drawPicture(texTop, posTop);
        popPlace();
    }
    effects.Draw();
}

void TV::drawScreen()
{
    Render::Texture* picture = stream && stream->hasPicture() ? stream->getTexture() : staticScreen;
    if (!picture)
        return;
    // posTV is the centre of the screen and sizeTV its half extents: a sizeTV.x of 40 makes the
    // quad 80 wide.
    const float px = static_cast<float>(posTV.x), py = static_cast<float>(posTV.y);
    const float sx = static_cast<float>(sizeTV.x), sy = static_cast<float>(sizeTV.y);
    // The screen is skewed: its left edge is raised by `shift`, its right edge lowered.
    math::Vector3 bottomLeft(px - sx, py - sy + shift, 0.0f), bottomRight(px + sx, py - sy - shift, 0.0f);
    math::Vector3 topLeft(px - sx, py + sy + shift, 0.0f), topRight(px + sx, py + sy - shift, 0.0f);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    picture->scaleUVRectQuad(bottomLeft, bottomRight, topLeft, topRight, uv);
    picture->Bind();
    Render::DrawQuad(bottomLeft, bottomRight, topLeft, topRight, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void TV::DrawAppearing()
{
    // Nothing shows during the pause; after it only the main picture is revealed, without the
    // screen or the top picture.
    if (appearDelay > 0.0f)
        return;
    pushPlace();
    DrawDecorationRevealed(texture, IPoint(), DecorationRevealRatio(appearProgress, localTimeScale));
    popPlace();
}

// --- Playing -----------------------------------------------------------------------------------------

void TV::switchOn()
{
    // This test has to come before a stream or the blue screen is set, since either one makes
    // isOn() true and the fade-in would not start.
    if (!isOn())
        screenFade = -1.0f;
    if (channel == 7 || channel == 8) {
        stream.reset();
        nextStream.reset();
        staticScreen = blueScreen;
    } else if (!stream) {
        stream = openChannel(channel);
        if (!stream)
            staticScreen = blueScreen;
        // Channels 5 and 6 start one stage later, so only their first film gets the sound volume.
        soundStage = channel == 5 || channel == 6 ? 2 : 1;
    }
    switchRequested = false;
}

void TV::chooseNextFilm()
{
    // playsLeft counts the film that has just ended: 2 becomes 1 and the same channel is opened
    // again, 1 becomes 0 and a new one is drawn. Channel 5 never counts down.
    if (channel != 5)
        --playsLeft;
    if (playsLeft <= 0) {
        const int range = tvReklama() ? 11 : 8;
        int next = channel;
        while (next == channel)
            next = static_cast<int>(randomUnit() * static_cast<float>(range)) + 1;
        // Draws of 5 to 8 fold onto 1 to 4, so 6 becomes 2; this gives the low channels more
        // weight once 9 to 11 are in the draw.
        if (next >= 5 && next <= 8)
            next -= 4;
        channel = next;
        playsLeft = next < 4 ? 2 : 1;
    }
    nextStream = openChannel(channel);
    ++soundStage;
    if (nextStream && soundStage > 2)
        nextStream->SetVolume(0.0f);
    if (!nextStream) {
        // No film to cut to: the blue screen takes over.
        stream.reset();
        // With no stream left Update asks for no further film, so the blue screen stays until the
        // set is switched off or "TVOn" arrives.
        staticScreen = blueScreen;
    }
}

void TV::updateFade(float dt, bool pictureShown)
{
    // At dt 0.25 a fade-out goes from 1 to 0.5 to 0, and reaching zero is what releases the
    // streams. A fade-in waits for the first picture, so it is not spent on an empty screen.
    if (screenFade > 0.0f) {
        screenFade -= kFadeSpeed * dt;
        if (screenFade <= 0.0f)
            switchOff();
    } else if (screenFade < 0.0f && pictureShown) {
        screenFade = std::min(screenFade + kFadeSpeed * dt, 0.0f);
    }
}

void TV::switchOff()
{
    screenFade = 0.0f;
    stream.reset();
    nextStream.reset();
    staticScreen = nullptr;
}

void TV::Update(float dt)
{
    if (switchRequested)
        switchOn();
    if (stream) {
        // A pending nextStream blocks another choice, otherwise each update would open one more
        // film. The stream is tested again below because this call may drop it.
        if (stream->IsFinished() && screenFade == 0.0f && !nextStream)
            chooseNextFilm();
    }
    if (stream) {
        if (soundStage < 3)
            stream->SetVolume(sceneSounds().GetSoundVolume() / 100.0f);
        stream->Update(dt);
        // The fade may end in switchOff() and destroy the stream, so nothing after this call in
        // the branch may use it.
        updateFade(dt, stream->hasPicture());
    } else if (staticScreen) {
        updateFade(dt, true);
    } else {
        screenFade = 0.0f;
    }
    if (nextStream) {
        nextStream->Update(dt);
        // The move leaves nextStream null, which lets the next film be chosen when this one ends.
        if (nextStream->hasPicture())
            stream = std::move(nextStream);
    }
    GardenStaticTexture::Update(dt);
}

// --- Input and messages -----------------------------------------------------------------------------

bool TV::MouseDown(const IPoint& pos)
{
    // Clicks during a fade have no effect on the set, so a fade always runs to its end before a
    // click can reverse it.
    if (underMouse && screenFade == 0.0f && !clickLocked) {
        if (isOn()) {
            screenFade = 1.0f;
            switchRequested = false;
        } else {
            channel = tvReklama() ? math::RandomIntRange(1, 12) : math::RandomIntRange(1, 9);
            if (channel >= 5 && channel <= 8)
                channel -= 4;
            if (channel < 4)
                playsLeft = 2;
            switchRequested = true;
        }
    }
    GardenObject::MouseDown(pos);
    return false;
}

void TV::AcceptMessage(const Message& message)
{
    if (message.is("TVOn")) {
        clickLocked = message.getData() == "lock_click";
        const int limit = tvReklama() ? 12 : 9;
        int wanted = message.getIntegerParam();
        // A channel outside 1 to limit - 1 is replaced by a random one: without "tvReklama", 10
        // leads to a draw from 1 to 8. There is no folding here, so 5 to 8 can be reached.
        if (wanted <= 0 || wanted >= limit)
            wanted = 1 + static_cast<int>(randomUnit() * static_cast<float>(limit - 1));
        channel = wanted;
        switchRequested = true;
        playsLeft = wanted < 4 ? 2 : 1;
        // Dropping everything makes isOn() false, so the next update opens the new channel and
        // fades it in even if the set was already playing.
        stream.reset();
        nextStream.reset();
        staticScreen = nullptr;
    } else if (message.is("TVOff")) {
        if (isOn()) {
            switchRequested = false;
            screenFade = 1.0f;
        }
        clickLocked = false;
    }
    GardenStaticTexture::AcceptMessage(message);
}

void TV::Reset(bool appear, float pause)
{
    clickLocked = false;
    GardenStaticTexture::Reset(appear, pause);
}

void TV::WriteXml(TiXmlElement* element)
{
    GardenStaticTexture::WriteXml(element);
    // The top picture is saved by its id, and the attributes from "posTop" to "shift" use the
    // names the constructor reads.
    element->SetAttribute("local_time_scale", FloatToString(localTimeScale));
    WriteOffsetXml(element, "posTop", posTop);
    WriteOffsetXml(element, "posTV", posTV);
    WriteOffsetXml(element, "sizeTV", sizeTV);
    element->SetAttribute("texTop", texTopID);
    element->SetAttribute("shift", FloatToString(shift));
}
