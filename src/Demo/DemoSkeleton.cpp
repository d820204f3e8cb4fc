#include "Demo/DemoSkeleton.h"

#include "Anim/Skeletal/Skeleton.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"
#include "Render/RenderDeviceInterface.h"
#include "Xml/Attributes.h"
#include "Xml/TinyXml.h"

namespace Demo {

DemoSkeleton::DemoSkeleton(const std::string& name, const TiXmlElement* element) : GUI::Widget(name, element)
{
    file = element ? Xml::getStringAttribute(element, "file") : "";
    const std::string list = element ? Xml::getStringAttribute(element, "animations") : "";
    for (const std::string& entry : splitString(list, ";"))
        if (!entry.empty())
            playlist.push_back(entry);
}

DemoSkeleton::~DemoSkeleton() = default;

void DemoSkeleton::playNext()
{
    if (playlist.empty())
        return;
    const std::string& animation = playlist[next];
    // The first animation starts at once; each later one blends out of the pose the last one held.
    if (skeleton->IsPlaying())
        skeleton->Play(animation);
    else
        skeleton->PlayOnce(animation);
    next = (next + 1) % playlist.size();
}

void DemoSkeleton::Update(float dt)
{
    if (!loaded)
    {
        loaded = true;
        skeleton = Skeleton::LoadFile(file, 0);
        if (!skeleton)
            return;
        // A name the figure lacks would be asked for again every frame: it leaves the list.
        std::vector<std::string> known;
        for (const std::string& animation : playlist)
            if (skeleton->findAnimation(animation))
                known.push_back(animation);
            else
                logError("DemoSkeleton", name + ": " + file + " has no animation \"" + animation + "\"");
        playlist.swap(known);
        logMessage("DemoSkeleton: " + name + " plays " + (playlist.empty() ? "nothing" : playlist.front()));
        playNext();
    }
    if (!skeleton)
        return;
    // A blend in progress does not count as finished, so this asks only once per animation.
    if (skeleton->IsAnimationFinished())
        playNext();
    skeleton->Update(dt);
}

void DemoSkeleton::Draw()
{
    ::Render::RenderDeviceInterface* device = ::Render::device;
    if (!skeleton || !device)
        return;
    device->EnableBlending(true);
    device->SetBlendMode(::Render::BLEND_ALPHA);
    device->PushMatrix();
    device->Translate(math::Vector3(float(position.x), float(position.y), 0.0f));
    skeleton->Draw();
    device->PopMatrix();
}

} // namespace Demo
