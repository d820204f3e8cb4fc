/*
 * Draws a speech bubble with an optional portrait beside it and animates it in and out. Messages
 * drive it: they set the text and position and choose the state, Init starts a new phrase, Update
 * turns the state and its timers into scales and alphas, and Draw only reads those. Layout has to
 * follow a change of text or position, because width, height and button origin are derived from
 * them. The two free functions at the end reach the window by its layer's name.
 */
#include "Characters/DialogWindow.h"

#include <algorithm>
#include <cmath>

#include "Characters/TrainPortrait.h"
#include "Core/App/MessageManagerImpl.h"
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Core/Util/Parse.h"
#include "Estate/SceneSounds.h"
#include "Estate/SceneTextures.h"
#include "Platform/KeyCodes.h"
#include "Render/ColorStack.h"
#include "Render/NineSlice.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Text/TText.h"
#include "Render/Texture.h"
#include "Shell/GameState/GameInfo.h"
#include "Shell/HandButtons/HandButtonSimple.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace {

constexpr float kWindowPi = 3.14159f;
// Frame and portrait pop in this long; the bubble pops in kBubblePopTime from kBubbleDelay on.
constexpr float kPopTime = 0.3f;
constexpr float kBubblePopTime = 0.4f;
constexpr float kBubbleDelay = 0.25f;
constexpr float kOpenEnd = kBubbleDelay + kBubblePopTime; // 0.65
constexpr float kClosingSpeed = 0.7f;
constexpr float kActivateSpeed = 2.5f;
constexpr float kClickDelay = 0.5f;
// The text's margins inside the bubble and its smallest width; the button row's height.
constexpr int kMarginLeft = 39;
constexpr int kMarginRight = 25;
constexpr int kMarginTop = 25;
constexpr int kMarginBottom = 25;
constexpr int kMinTextWidth = 100;
constexpr int kButtonArea = 35;
// The bubble picture's borders (screen units and image pixels alike).
const Render::NineSliceBorders kBubbleBorders{83, 35, 90, 35};
constexpr int kMinWidth = kMarginLeft + kMinTextWidth + kMarginRight;  // 164
constexpr int kMinHeight = 90 + 35;                                    // 125
// Where the avatar's centre, the bubble and the bubble's scale centre lie from the position.
const math::Vector3 kAvatarCentre(-88.0f, 88.0f, 0.0f);
const math::Vector3 kBubbleOffset(-46.0f, 34.0f, 0.0f);
const math::Vector3 kBubbleScaleCentre(11.0f, 47.0f, 0.0f);
// The bubble keeps this far inside the logical screen's side edges.
constexpr int kScreenWidth = 800;
constexpr int kScreenEdge = 10;
// The hint sits this far from the bubble's bottom-right corner.
constexpr int kHintInset = 22;
constexpr float kFirstShowsHintDelay = 8.0f;
constexpr float kHintAfterTalk = 3.0f;

// The gradient is worked out once all keys are in. A key above 1, as in 0.9, 1.1, 1.0, lets a part
// grow a little past its full size before it settles.
SplinePath<float> splineOf(std::initializer_list<float> keys)
{
    SplinePath<float> spline;
    for (const float key : keys)
        spline.addKey(key);
    spline.CalculateGradient(false);
    return spline;
}

math::Vector3 negatedOffset(const math::Vector3& v) { return math::Vector3(-v.x, -v.y, -v.z); }

void windowTranslate(float x, float y) { Render::device->Translate(math::Vector3(x, y, 0.0f)); }

Render::Texture* windowPicture(const char* id, bool bilinear)
{
    Render::Texture* texture = getSceneTexture(id);
    if (texture && bilinear)
        texture->setFilter(1);
    return texture;
}

// "true" or "1", as every flag of the element.
bool elementFlag(const TiXmlElement* element, const char* name, bool fallback)
{
    return Xml::hasAttribute(element, name) ? Xml::getBoolAttribute(element, name) : fallback;
}

} // namespace

// Without an element the window shows the text TrainSkip and reads no avatar, buttons or position.
// The size stays a placeholder here; Layout, called from Init, works it out.
DialogWindow::DialogWindow(const std::string& name, const TiXmlElement* element)
    : Widget(name, element)
    , pop(splineOf({0.3f, 0.6f, 0.9f, 1.1f, 1.0f}))
    , bubblePop(splineOf({0.0f, 0.5f, 0.9f, 1.1f, 1.2f, 1.0f}))
    , activate(splineOf({0.3f, 0.6f, 0.9f, 1.1f, 1.0f}))
    , deactivate(splineOf({0.3f, 0.6f, 0.9f, 1.0f}))
{
    position = IPoint(-1, -1);
    width = 0;
    height = -1;
    circleFrame = windowPicture("circle_frame", false);
    nextClick = windowPicture("NextClick", false);
    nextClickButton = windowPicture("NextClickButton", false);
    bubble = windowPicture("HintWindow", true);
    bubbleShade = windowPicture("HintWindowShade", true);
    if (!element) {
        showText("TrainSkip");
        return;
    }
    continueOn = elementFlag(element, "continue", true);
    continueWithoutButton = elementFlag(element, "continueWithoutButton", false);
    showText(Xml::getStringAttribute(element, "textId", "TrainSkip"));
    const TiXmlElement* pos = element->FirstChildElement("pos");
    if (pos && Xml::hasAttribute(pos, "x") && Xml::hasAttribute(pos, "y"))
        position = IPoint(Xml::getIntAttribute(pos, "x"), Xml::getIntAttribute(pos, "y"));
    readAvatar(element->FirstChildElement("Avatar"));
    readButtons(element);
    buttonArea = continueOn || !buttons.getButtons().empty() ? kButtonArea : 0;
}

DialogWindow::~DialogWindow() = default;

void DialogWindow::readAvatar(const TiXmlElement* avatar)
{
    if (!avatar)
        return;
    hasAvatar = true;
    // A missing Left means the left side, but a Left that is there must be exactly "true": "1"
    // puts the avatar on the right, unlike the flags read by elementFlag.
    avatarLeft = !Xml::hasAttribute(avatar, "Left") || Xml::getStringAttribute(avatar, "Left") == "true";
    const bool phone = Xml::getStringAttribute(avatar, "Phone", "false") == "true";
    useSpeak = Xml::getStringAttribute(avatar, "use_speak") == "true";
    speechPause = Xml::getFloatAttribute(avatar, "speechPause", 0.5f);
    portrait = std::make_unique<TrainPortrait>(Xml::getStringAttribute(avatar, "name"), avatarLeft, phone);
}

void DialogWindow::readButtons(const TiXmlElement* element)
{
    for (const TiXmlElement* button = element->FirstChildElement("Button"); button;
         button = button->NextSiblingElement("Button")) {
        const TiXmlElement* looks = button->FirstChildElement("state");
        const TiXmlElement* at = button->FirstChildElement("position");
        auto picture = [looks](const char* look) {
            const std::string id = Xml::getStringAttribute(looks, look);
            return id.empty() ? nullptr : getSceneTexture(id);
        };
        buttons.Add(new HandButtonSimple(Xml::getStringAttribute(button, "name"), this, Xml::getIntAttribute(at, "x", 0),
                                         Xml::getIntAttribute(at, "y", 0), picture("normal"), picture("active"),
                                         picture("pressed")));
    }
    // The buttons are never drawn; their hit boxes lie where drawing at the button origin would put them.
    buttons.PlaceHitRects(IPoint(0, 0), 1.0f);
}

void DialogWindow::showText(const std::string& textId)
{
    // A leading '#' is not part of the id: "#Hello" looks up "Hello". The text found is copied, so
    // the wrapping done later changes this window's own text and not the directory's; an unknown
    // id gives an empty text.
    const std::string id = !textId.empty() && textId.front() == '#' ? textId.substr(1) : textId;
    const TText* found = TextDirectory::findText(id);
    text = found ? *found : TText();
    text.Rebuild();
}

// The bubble grows with its text from beside the avatar towards the far side: a text wider than the
// room left there is wrapped to it, or the bubble and its words ran off the screen's edge.
void DialogWindow::wrapTextInsideTheScreen()
{
    // For a position x of 300 and a left avatar the near edge is 254, the room 800 - 10 - 254 =
    // 536 and the text's share 536 - 39 - 25 = 472. With the avatar on the right the near edge is
    // 346, the room 336 and the text gets 272.
    const int bubbleNear = position.x + static_cast<int>(avatarLeft ? kBubbleOffset.x : -kBubbleOffset.x);
    const int room = avatarLeft ? kScreenWidth - kScreenEdge - bubbleNear : bubbleNear - kScreenEdge;
    const int textRoom = std::max(room - kMarginLeft - kMarginRight, kMinTextWidth);
    if (text.getSize().x <= textRoom)
        return;
    const TextStyle unwrapped = text.getStyle();
    TextStyle wrapped = unwrapped;
    // The width is stored in 16 bits; the limit of 30000 keeps a window placed far off the screen
    // from overflowing it.
    wrapped.width = static_cast<std::int16_t>(std::min(textRoom, 30000));
    text.ReplaceStyle(unwrapped, wrapped);
}

// --- Mouse ----------------------------------------------------------------------------------------

bool DialogWindow::insideWindow(const IPoint& point) const
{
    return point.x >= position.x && point.x <= position.x + width && point.y >= position.y
           && point.y <= position.y + height;
}

void DialogWindow::MouseMove(const IPoint& point)
{
    if (portrait)
        portrait->LookAt(point - position);
    // Button points are measured from the window's middle across and from position.y, here and in
    // MouseUp and MouseDown alike. The three must agree, or hover, press and release would test
    // different spots.
    buttons.MouseMove(point - IPoint(buttonOrigin.x, position.y), nullptr);
}

void DialogWindow::MouseUp(const IPoint& point) { buttons.MouseUp(point - IPoint(buttonOrigin.x, position.y)); }

bool DialogWindow::MouseDown(const IPoint& point)
{
    if (portrait)
        portrait->OnClick(point - position);
    // A button that takes the click ends the matter. After that a click inside the window is left
    // to the caller, and only one outside it can count as continue, once stateTimer has passed
    // half a second.
    if (buttons.MouseDown(point - IPoint(buttonOrigin.x, position.y)))
        return true;
    if (insideWindow(point))
        return false; // not consumed: the dialogue's owner decides what a click on the window does
    if (continueWithoutButton && stateTimer > kClickDelay) {
        postContinue();
        return true;
    }
    return false;
}

void DialogWindow::postContinue() { Core::MessageManagerImpl::putMessage(Message(kContinuePublisher, "press")); }

// --- Messages -------------------------------------------------------------------------------------

void DialogWindow::stopPortraitTalking()
{
    if (portrait)
        portrait->StopTalking();
}

void DialogWindow::startClosing()
{
    stopPortraitTalking();
    // A second Hide while closing must not reset the timer, or the animation would start over from
    // the open window.
    if (state == Closing)
        return;
    state = Closing;
    stateTimer = 0.0f;
}

void DialogWindow::AcceptMessage(const Message& message)
{
    const std::string publisher = message.getPublisher();
    if (publisher == "Hide" || publisher == "TrainSkipPressed" || publisher == "TrainSkip" || publisher == "TrainNoSkip") {
        startClosing();
    } else if (publisher == "KillMe") {
        stopPortraitTalking();
    } else if (publisher == "KeyPress") {
        const int key = StringToInt(message.getData());
        // The key arrives as text and is compared with the negated virtual key codes; a window
        // without the continue flag ignores both keys.
        if ((key == -Platform::VirtualKey::Space || key == -Platform::VirtualKey::Return) && continueOn)
            postContinue();
    } else if (publisher == "Init") {
        Init(talkTime);
    } else if (publisher == "SetTextId") {
        showText(message.getData());
        Layout();
    } else if (publisher == "SetPos") {
        Message copy = message;
        position = copy.getVariables().getPoint("Pos");
        Layout();
    } else if (publisher == "SetParam") {
        Message copy = message;
        VariableSet& variables = copy.getVariables();
        // Text, time and pause have to be set before Init, which lays the window out by the text
        // and hands the other two to the portrait. Speech is switched on here whatever the avatar
        // element said.
        useSpeak = true;
        showText(variables.getString("text"));
        talkTime = variables.getFloat("timeSpeak");
        speechPause = 1.0f;
        Init(talkTime);
    } else if (publisher == "SetActive") {
        state = Activating;
    } else if (publisher == "SetNoActive") {
        // Deactivating does not compute avatarAlpha, so a window interrupted while opening would
        // otherwise keep a half-visible avatar.
        avatarAlpha = 1.0f;
        state = Deactivating;
        // Update raises this again; while it is still false, Init knows that no frame has passed
        // since the folding began.
        updated = false;
        stopPortraitTalking();
    }
}

Message DialogWindow::QueryState(const Message& message)
{
    if (!message.is("GetAlpha"))
        return Message();
    Message answer("Alpha");
    answer.getVariables().setFloat("alpha", avatarAlpha);
    return answer;
}

void DialogWindow::Init(float talk)
{
    sceneSounds().PlaySample("TrainIn", false);
    // A closed or closing window opens from the start, avatar first; appear is 1 at once, as the
    // opening is drawn through the scales instead. One that is already open only wakes its bubble.
    if (state == Closed || state == Closing) {
        stateTimer = 0.0f;
        state = Opening;
        avatarAlpha = 0.0f;
        appear = 1.0f;
    } else {
        state = Activating;
        // Shown on and off in the same frame (one window speaking two phrases in a row): the bubble
        // stays where it is instead of popping again.
        if (updated)
            appear = 0.0f;
    }
    Layout();
    if (portrait)
        portrait->Restart(useSpeak, speechPause, talk);
    // The first two showings, at counts 0 and 1, hold the hint back 8 seconds and raise the stored
    // count to 2. After that the hint waits for the speech plus 3 seconds: a talk of 4 starts the
    // timer at -7.
    const int shown = gameInfo.getLocalInt(kFirstShowsVariable, 0);
    if (shown > 1) {
        nextClickTimer = -(talk + kHintAfterTalk);
    } else {
        nextClickTimer = -kFirstShowsHintDelay;
        gameInfo.setLocalInt(kFirstShowsVariable, shown + 1);
    }
}

void DialogWindow::Layout()
{
    // Wrapping comes first because it changes the size read below. A text of 300 by 80 with a
    // button row gives 300 + 39 + 25 = 364 by 80 + 25 + 25 + 35 = 165; one only 80 wide gives 144,
    // raised to 164.
    wrapTextInsideTheScreen();
    const IPoint size = text.getSize();
    width = std::max(size.x + kMarginLeft + kMarginRight, kMinWidth);
    height = std::max(size.y + kMarginTop + kMarginBottom + buttonArea, kMinHeight);
    buttonOrigin = IPoint(position.x + width / 2, position.y + height / 2);
}

// --- Update ---------------------------------------------------------------------------------------

void DialogWindow::Update(float dt)
{
    nextClickTimer += dt;
    updated = true;
    buttons.Update(dt);
    if (portrait)
        portrait->Update(dt);
    switch (state) {
    case Activating:
        stateTimer += dt;
        appear += kActivateSpeed * dt;
        if (appear > 1.0f) {
            appear = 1.0f;
            state = Active;
        }
        bubbleScale = activate.getGlobalFrame(appear);
        frameScale = portraitScale = 1.0f;
        break;
    case Deactivating:
        stateTimer += dt;
        appear -= kActivateSpeed * dt;
        if (appear < 0.0f) {
            appear = 0.0f;
            state = Inactive;
        }
        bubbleScale = deactivate.getGlobalFrame(appear);
        frameScale = portraitScale = 1.0f;
        break;
    case Active:
    case Inactive:
    case Closed:
        stateTimer += dt;
        break;
    case Closing:
        stateTimer += kClosingSpeed * dt;
        if (stateTimer > kOpenEnd) {
            state = Closed;
            break;
        }
        // The time left is fed in instead of the time gone: with stateTimer at 0.25 the closing
        // window looks as it did 0.4 seconds into its opening.
        updateOpeningOrClosing(kOpenEnd - stateTimer);
        break;
    case Opening:
        // Opening does not lead to another state by itself: past 0.65 the scales simply stay at 1
        // until a message changes the state.
        stateTimer += dt;
        updateOpeningOrClosing(stateTimer);
        break;
    }
}

// Turns a time on the opening's scale into the look of avatar and bubble. At 0.15 the avatar is
// halfway through its pop with alpha 0.5 and the bubble is still at 0; at 0.45 the avatar is full
// and the bubble, 0.2 into its 0.4, is halfway. At or below 0 nothing shows.
void DialogWindow::updateOpeningOrClosing(float d)
{
    frameScale = d < kPopTime ? (d > 0.0f ? pop.getGlobalFrame(d / kPopTime) : 0.0f) : 1.0f;
    if (d > 0.0f && d < kPopTime) {
        portraitScale = pop.getGlobalFrame(d / kPopTime);
        avatarAlpha = d / kPopTime;
    } else {
        portraitScale = avatarAlpha = d > 0.0f ? 1.0f : 0.0f;
    }
    const float e = d - kBubbleDelay;
    if (e > 0.0f && e < kBubblePopTime)
        bubbleScale = bubblePop.getGlobalFrame(e / kBubblePopTime);
    else
        bubbleScale = e > 0.0f ? 1.0f : 0.0f;
}

// --- Drawing --------------------------------------------------------------------------------------

void DialogWindow::mirrorForRightAvatar()
{
    // Flips what is drawn afterwards about the current origin, until the matrix is popped. A
    // second call undoes the first.
    if (!avatarLeft)
        Render::device->Scale(-1.0f, 1.0f, 1.0f);
}

void DialogWindow::Draw()
{
    if (!Render::device)
        return;
    const float a = std::clamp(appear, 0.0f, 1.0f);
    const float lift = 9.0f * deactivate.getGlobalFrame(a);
    Render::device->PushMatrix();
    // The window is dimmed while its bubble is folded: grey is 229 at an appear of 0 and 255 at 1.
    const auto grey = static_cast<unsigned char>(255.0f * (0.9f + 0.1f * a));
    Render::BeginColor(Color(grey, grey, grey, 255));
    windowTranslate(static_cast<float>(position.x), static_cast<float>(position.y));
    drawAvatarFrame(lift);
    drawPortrait(lift);
    drawBubble(lift);
    Render::EndColor();
    Render::device->PopMatrix();
}

void DialogWindow::drawAvatarFrame(float lift)
{
    Render::device->PushMatrix();
    Render::BeginAlpha(avatarAlpha);
    mirrorForRightAvatar();
    if (hasAvatar && circleFrame) {
        Render::device->Translate(kAvatarCentre);
        Render::device->ScaleUniform(frameScale);
        const IRect size = circleFrame->getTextureRect();
        windowTranslate(-static_cast<float>(size.width) / 2.0f, -static_cast<float>(size.height) / 2.0f);
        Render::BeginColor(Color(30, 30, 30, 77)); // its shadow
        circleFrame->DrawAtPoint(IPoint(0, 0));
        Render::EndColor();
        // The shadow has been drawn unlifted; moving only the frame by lift opens the gap between
        // them.
        windowTranslate(0.0f, lift);
        circleFrame->DrawAtPoint(IPoint(0, 0));
    }
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void DialogWindow::drawPortrait(float lift)
{
    Render::device->PushMatrix();
    Render::BeginAlpha(avatarAlpha);
    mirrorForRightAvatar();
    if (portrait) {
        Render::device->Translate(kAvatarCentre);
        windowTranslate(0.0f, lift);
        Render::device->ScaleUniform(portraitScale);
        portrait->Draw();
    }
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void DialogWindow::drawBubble(float lift)
{
    const float a = std::clamp(appear, 0.0f, 1.0f);
    Render::device->PushMatrix();
    // A sine ease: an appear of 0.5 gives an alpha of about 0.71, while 0 hides the bubble and 1
    // shows it in full.
    Render::BeginAlpha(std::sin(kWindowPi * a / 2.0f));
    mirrorForRightAvatar();
    Render::device->Translate(kBubbleOffset);
    // Moving to the scale centre, scaling and moving back keeps that point still, so the bubble
    // grows out of it instead of out of its corner.
    Render::device->Translate(kBubbleScaleCentre);
    Render::device->ScaleUniform(bubbleScale);
    Render::device->Translate(negatedOffset(kBubbleScaleCentre));
    const IRect window(0, 0, width, std::max(height, 0));

    Render::device->PushMatrix();
    windowTranslate(0.0f, -lift);
    Render::DrawNineSlice(bubbleShade, window, kBubbleBorders);
    Render::device->PopMatrix();

    Render::device->PushMatrix();
    Render::DrawNineSlice(bubble, window, kBubbleBorders);
    Render::device->PopMatrix();

    Render::device->PushMatrix();
    const int textHeight = text.getSize().y;
    // Across, this is the middle of the space between the margins: a width of 364 gives (39 - 25 +
    // 364) / 2 = 189. In height the equal margins cancel out and leave (height + textHeight) / 2,
    // the far edge of a text centred in the bubble: 165 and 80 give 122.
    windowTranslate(static_cast<float>((kMarginLeft - kMarginRight + width) / 2),
              static_cast<float>((height - kMarginTop + textHeight + kMarginBottom) / 2));
    mirrorForRightAvatar(); // the text reads normally on either side
    text.Draw(0.0f, 0.0f);
    Render::device->PopMatrix();

    drawContinueHint();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

void DialogWindow::drawContinueHint()
{
    const float t = nextClickTimer;
    if (t <= 0.0f || !nextClick)
        return;
    // The hint fades in over its first second, and f also runs the pulse once: up to 1.05 at one
    // half and back to 1.
    const float f = std::min(t, 1.0f);
    const IRect size = nextClick->getTextureRect();
    const float halfWidth = static_cast<float>(size.width) / 2.0f;
    const float halfHeight = static_cast<float>(size.height) / 2.0f;
    Render::device->PushMatrix();
    windowTranslate(static_cast<float>(width - size.width - kHintInset), static_cast<float>(kHintInset));
    windowTranslate(halfWidth, halfHeight);
    const float pulse = 1.0f + 0.05f * std::sin(kWindowPi * f);
    Render::device->Scale(pulse, pulse, 1.0f);
    mirrorForRightAvatar();
    windowTranslate(-halfWidth, -halfHeight);
    Render::BeginAlpha(f);
    nextClick->DrawAtPoint(IPoint(0, 0));
    // Opened inside the fade, so two EndAlpha calls must follow, with or without the button
    // picture. That picture keeps blinking between 0.1 and 0.7, about every 0.79 seconds.
    Render::BeginAlpha(0.4f + 0.3f * std::sin(8.0f * t));
    if (nextClickButton)
        nextClickButton->DrawAtPoint(IPoint(0, 0));
    Render::EndAlpha();
    Render::EndAlpha();
    Render::device->PopMatrix();
}

// --- Lookup ---------------------------------------------------------------------------------------

GUI::Widget* FindDialogWindow(const std::string& layerName)
{
    Layer* layer = Core::GUIManager::getLayer(layerName);
    return layer ? layer->getWidget("DialogWindow") : nullptr;
}

// Does nothing when the layer or its window is missing.
void HideDialogWindow(const std::string& layerName)
{
    if (GUI::Widget* window = FindDialogWindow(layerName))
        window->AcceptMessage(Message("Hide"));
}
