/*
 * Shows a clip's frame sequence as a movie object. The "fps" track feeds a variable-speed player
 * on each Advance, and the player's current frame number picks the texture that Draw puts out.
 */
#include "Anim/MoviePlayerAnimation.h"

#include "Anim/MoviePlayerAnimationResource.h"
#include "Anim/MoviePlayerResourceManager.h"
#include "Render/Texture.h"
#include "Xml/Attributes.h"

MoviePlayerAnimation::MoviePlayerAnimation(const TiXmlElement* element, int frameCount,
                                           MoviePlayer::ResourceManager& resources)
    : MoviePlayerDynamicObject(element), pingPong(Xml::getStringAttribute(element, "pingpong") == "true")
{
    // Must come before the player, whose starting rate is read through tracks(). It has to be an
    // AnimationInterpolator, because tracks() casts without a check.
    interpolator = std::make_unique<AnimationInterpolator>(element, this, frameCount);
    player = std::make_shared<MoviePlayerVariableSpeedAnimation>(
        resources.GetAnimation(Xml::getStringAttribute(element, "resId")), tracks().FirstFps());
    player->SetMode(pingPong ? MoviePlayerVariableSpeedAnimation::LoopPingPong : MoviePlayerVariableSpeedAnimation::Loop);
}

MoviePlayerAnimation::~MoviePlayerAnimation() = default;

void MoviePlayerAnimation::Reset()
{
    MoviePlayerDynamicObject::Reset();
    player->Restart();
}

void MoviePlayerAnimation::Draw()
{
    const MoviePlayerAnimationResource* frames = player->getFrames();
    // A missing resource, or a frame number that at() answers with null, draws nothing.
    if (Render::Texture* frame = frames ? frames->at(player->getCurrentFrame()) : nullptr)
        frame->Draw(0, 0);
}

void MoviePlayerAnimation::Advance(float dt)
{
    if (dt > 0.0f)
        player->Advance(dt, tracks().Fps());
}

void MoviePlayerAnimation::Start() { player->setPlaying(true); }
void MoviePlayerAnimation::Stop() { player->setPlaying(false); }
