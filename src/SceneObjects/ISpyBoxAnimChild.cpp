/*
 * Ties a findable object to the opening progress of its parent box. DrawPicture reads that
 * progress, derives visibility and slide from it, and HitTest uses the visibility left by the
 * latest draw.
 */
#include "SceneObjects/ISpyBoxAnimChild.h"

#include "Core/Util/AssertionReport.h"
#include "Render/ColorStack.h"
#include "Render/RenderDeviceInterface.h"
#include "SceneObjects/SceneObjectAttributes.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cmath>

ISpyBoxAnimChild::ISpyBoxAnimChild(rapidxml::xml_node<char>* node, ISpyField* owner) : ISpyPurchase(node, owner)
{
    const rapidxml::xml_node<char>* attributes = sceneattr::attributesOf(node);
    slideOffset = sceneattr::offset(attributes);
    // A missing attribute means fading; one that is present decides by its flag.
    fadeWithLid = !sceneattr::has(attributes, "invisible") || sceneattr::flag(attributes, "invisible");
    if (parentId.empty())
        ReportAssertionFailure("ISpyBoxAnimChild", "ISpyBox must have parentId!", __FILE__, __LINE__);
}

ISpyBoxAnimChild::~ISpyBoxAnimChild() = default;

void ISpyBoxAnimChild::DrawPicture()
{
    if (!parent)
        return;
    Render::RenderDeviceInterface& device = *Render::device;
    device.PushMatrix();
    // Once found, the object leaves the lid: full visibility and no slide.
    if (IsFound())
        visibility = 1.0f;
    else
    {
        const float opened = parent->TransformChildPoint(FPoint(0.0f, 0.0f), true).z;
        // Computed even when the object does not fade, since HitTest needs it. At progress 0.5 it
        // is about 0.71, under the 0.8 limit; clicks stop at roughly 0.41.
        visibility = std::clamp(std::cos(opened * math::PI / 2.0f), 0.0f, 1.0f);
        device.Translate(slideOffset * opened);
    }
    Render::BeginAlpha(fadeWithLid ? visibility : 1.0f);
    ISpyPurchase::DrawPicture();
    Render::EndAlpha();
    device.PopMatrix();
}

bool ISpyBoxAnimChild::HitTest(const IPoint& p)
{
    // Without its box the object is never drawn, so it takes no click either.
    return parent && visibility > kClickableVisibility && ISpyItem::HitTest(p);
}
