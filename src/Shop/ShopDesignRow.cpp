// The design row: its press, release and move, the scroll buttons, the wheel and the slider, and the
// scroll itself, one slot pitch a step. The first design slot on show (firstDesignSlot) runs from -1
// to n - 6; a scroll in the other direction finishes the step under way before it turns.
#include "Shop/Shop.h"

#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/Text/TText.h"
#include "Shop/DesignSlider.h"
#include "Shop/EyeButton.h"
#include "Shop/ShopPanelSet.h"
#include "Shop/ShopSlot.h"
#include "Shop/ShopToolTip.h"
#include "Shop/VariantButton.h"
#include "math/MathUtils.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// How the row was last told to scroll: the slider dragged, a button or the wheel, a slot made
// active by the hall, or at rest.
constexpr int kScrollDrag = 0;
constexpr int kScrollStep = 1;
constexpr int kScrollToActive = 2;
constexpr int kScrollIdle = 3;
// Where the "CloseSlot" notice shows over a locked design slot.
const IPoint kCloseSlotTipPlace(227, 67);
constexpr float kCloseSlotTipSeconds = 3.0f;

// A whole decimal number, nothing else.
bool readSlotIndex(const std::string& text, int& index)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < -1 || value > 100000)
        return false;
    index = static_cast<int>(value);
    return true;
}

int signOf(int value)
{
    return (value > 0) - (value < 0);
}

bool sliderFollowsRow(int scrollMode)
{
    return scrollMode == kScrollStep || scrollMode == kScrollToActive;
}

} // namespace

int Shop::designRowMaxFirst() const
{
    // A row of fewer than six slots never scrolls past its start.
    return std::max(-1, static_cast<int>(designSlots.size()) - 6);
}

int Shop::askDesignActivePurchase()
{
    // No answer, or one that is no design slot, means no active purchase.
    int slot = -1;
    if (!readSlotIndex(hall().QueryState(Message("GetDesignActivePurchase")).getPublisher(), slot))
        return -1;
    return slot >= 0 && slot < static_cast<int>(designSlots.size()) ? slot : -1;
}

// --- Mouse ------------------------------------------------------------------------------------------

bool Shop::mouseDownOnDesignRow(const IPoint& point, bool& taken)
{
    taken = true;
    if (scrollLeftButton && scrollLeftButton->MouseDown(point)) {
        scrollMode = kScrollStep;
        ScrollDesignRow(firstDesignSlot + 1);
        return true;
    }
    if (scrollRightButton && scrollRightButton->MouseDown(point)) {
        scrollMode = kScrollStep;
        ScrollDesignRow(firstDesignSlot - static_cast<int>(designSlots.size()) + 6);
        return true;
    }
    if (designRowRect.Contains(point)) {
        const IPoint local = designSlotPoint(point);
        for (int i = shownDesignBegin(); i < VisibleDesignSlotEnd(); ++i) {
            ShopSlot& slot = designSlots[static_cast<std::size_t>(i)];
            if (slot.MouseDown(local)) {
                if (!slot.IsAffordable())
                    slot.OnClickNoMoney();
                return true;
            }
            if (slot.IsHovered()) {
                showCloseSlotNotice();
                taken = false;
                return true;
            }
        }
    }
    if (slider && slider->MouseDown(designPanelPoint(point))) {
        ScrollDesignRow(firstDesignSlot - slider->GetNearestStop() + 1);
        scrollMode = kScrollDrag;
        return true;
    }
    if (AreDogButtonsAvailable())
        dogButtons.MouseDown(point);
    activeDesignSlot = askDesignActivePurchase();
    if (activeDesignSlot != -1) {
        ScrollDesignRow(firstDesignSlot - activeDesignSlot + 3);
        scrollMode = kScrollToActive;
        if (scrollSteps == 0 && variants.empty()) {
            OpenDesignVariants(activeDesignSlot);
            scrollMode = kScrollIdle;
        }
    }
    taken = false;
    return false;
}

// A locked slot's notice says why it is locked; without a text it would be an empty box.
void Shop::showCloseSlotNotice()
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    TText* text = resources.hasText("CloseSlot") ? resources.getText("CloseSlot") : nullptr;
    if (!text || text->getSource().empty()) {
        logMessage("Shop: the locked slot's notice has no text \"CloseSlot\"");
        return;
    }
    messageToolTip->SetText(text, 0);
    messageToolTip->ShowAt(kCloseSlotTipPlace);
    messageToolTip->SetWaitTime(0.0f);
    messageToolTip->ShowBriefly(kCloseSlotTipSeconds);
}

bool Shop::mouseUpOnDesignRow(const IPoint& point)
{
    if (AreDogButtonsAvailable())
        dogButtons.MouseUp(point);
    if (variants.empty()) {
        const IPoint local = designSlotPoint(point);
        for (int i = shownDesignBegin(); i < VisibleDesignSlotEnd(); ++i) {
            ShopSlot& slot = designSlots[static_cast<std::size_t>(i)];
            if (slot.ReleaseTest(local) && slot.IsAffordable()) {
                OpenDesignVariants(i);
                return true;
            }
        }
    }
    // A button or wheel scroll ends with the step under way.
    if (scrollSteps > 0 && scrollMode == kScrollStep)
        scrollSteps = 1;
    if (slider)
        slider->MouseUp(designPanelPoint(point));
    if (scrollMode == kScrollDrag)
        scrollMode = kScrollIdle;
    if (scrollLeftButton && firstDesignSlot > 0)
        scrollLeftButton->Enable();
    if (scrollRightButton && firstDesignSlot < static_cast<int>(designSlots.size()) - 7)
        scrollRightButton->Enable();
    return false;
}

void Shop::mouseMoveOnDesignRow(const IPoint& point, bool overPanel)
{
    if (slider) {
        slider->MouseMove(designPanelPoint(point), nullptr);
        if (scrollMode == kScrollDrag)
            dragSlider();
    }
    if (AreDogButtonsAvailable()) {
        dogButtons.MouseMove(point, nullptr);
        overPanel = overPanel || dogButtons.IsOver("DesignDog");
    }
    designSlotHovered = false;
    if (transition == 0) {
        const IPoint local = designSlotPoint(point);
        // Outside the clip the slots are hidden: none may take the mouse.
        bool anyHovered = !designClipRect.Contains(point);
        for (int i = shownDesignBegin(); i < VisibleDesignSlotEnd(); ++i) {
            const bool before = anyHovered;
            designSlots[static_cast<std::size_t>(i)].MouseMove(local, anyHovered);
            if (!before && anyHovered) {
                designSlotHovered = true;
                hall().AcceptMessage(Message("SetActivePurchase", std::to_string(i)));
            }
        }
    }
    if (!designSlotHovered && variants.empty())
        hall().AcceptMessage(Message("SetDisActivePurchase"));
    hall().MouseMove(overPanel || designSlotHovered || designRowRect.Contains(point) ? IPoint(-1, -1) : point);
}

void Shop::dragSlider()
{
    const int stop = slider->GetNearestStop();
    if (firstDesignSlot - stop + 1 == 0)
        return;
    // A step under way in the other direction lands first; the row then goes to the thumb's stop
    // from where it stands, so it never moves twice for one drag.
    const int towards = signOf(firstDesignSlot - stop + 1);
    if (scrollSteps > 0 && towards != scrollDir) {
        scrollProgress = 0.0f;
        commitDesignScroll(static_cast<float>(slotPitch * scrollDir));
        firstDesignSlot -= scrollDir;
        scrollSteps = 0;
    }
    ScrollDesignRow(firstDesignSlot - stop + 1);
}

void Shop::MouseWheel(int steps)
{
    hall().MouseWheel(steps);
    if (mode != DesignMode || activeDesignSlot != -1 || steps == 0)
        return;
    for (int i = shownDesignBegin(); i < VisibleDesignSlotEnd(); ++i)
        designSlots[static_cast<std::size_t>(i)].GetToolTip().Hide(0.0f);
    scrollMode = kScrollStep;
    ScrollDesignRow(steps < 0 ? steps - scrollSteps : steps + scrollSteps);
}

// --- Scroll -----------------------------------------------------------------------------------------

void Shop::commitDesignScroll(float offset)
{
    for (ShopSlot& slot : designSlots) {
        slot.SetScrollOffset(offset);
        slot.CommitScroll();
    }
}

void Shop::setDesignScrollOffset(float offset)
{
    scrollOffset = offset;
    for (ShopSlot& slot : designSlots)
        slot.SetScrollOffset(offset);
}

void Shop::setSliderStop()
{
    if (slider && sliderFollowsRow(scrollMode))
        slider->SetStop(firstDesignSlot + 1);
}

void Shop::ScrollDesignRow(int steps)
{
    if (steps == 0)
        return;
    const int n = static_cast<int>(designSlots.size());
    if (scrollSteps > 0 && signOf(steps) != scrollDir) {
        // Turning in mid-step: the step under way lands, and the turn is one step back.
        commitDesignScroll(static_cast<float>(slotPitch * scrollDir));
        steps = signOf(steps);
        firstDesignSlot -= scrollDir;
        scrollProgress = 1.0f - scrollProgress;
        setSliderStop();
    }
    scrollDir = signOf(steps);
    if (scrollDir == 1 && firstDesignSlot <= 0 && scrollLeftButton)
        scrollLeftButton->Disable();
    if (scrollDir == -1 && firstDesignSlot >= n - 7 && scrollRightButton)
        scrollRightButton->Disable();
    const bool atEnd = scrollDir == 1 ? firstDesignSlot <= 0 : firstDesignSlot >= n - 6;
    if (scrollSteps > 1 && atEnd) {
        scrollTargetSpeed = 2.0f;
        scrollSteps = 1;
        return;
    }
    EyeButton* other = scrollDir == 1 ? scrollRightButton : scrollLeftButton;
    if (other)
        other->Enable();
    steps = firstDesignSlot - std::clamp(firstDesignSlot - steps, -1, designRowMaxFirst());
    if (steps == 0 && scrollProgress > 0.0f && scrollProgress < 1.0f)
        steps = scrollDir;
    scrollSteps = std::abs(steps);
    scrollTargetSpeed = scrollMode == kScrollStep ? 2.0f * std::abs(steps) : 2.0f * steps * steps;
}

void Shop::UpdateDesignRow(float dt)
{
    if (mode != DesignMode)
        return;
    if (AreDogButtonsAvailable())
        dogButtons.Update(dt);
    if (openVariantsDelay > 0.0f) {
        openVariantsDelay -= dt;
        if (openVariantsDelay <= 0.0f && activeDesignSlot >= 0)
            OpenDesignVariants(activeDesignSlot);
    }
    if (slider)
        slider->Update(dt);
    if (scrollSteps < 1 || transition != 0)
        return;
    advanceDesignScroll(dt);
}

void Shop::advanceDesignScroll(float dt)
{
    scrollSpeed = scrollSpeed < scrollTargetSpeed ? std::min(scrollSpeed + 20.0f * dt, scrollTargetSpeed)
                                                  : std::max(scrollSpeed - 20.0f * dt, scrollTargetSpeed);
    scrollProgress += scrollSpeed * dt;
    if (slider && sliderFollowsRow(scrollMode))
        slider->SetScrollProgress(scrollProgress, -scrollDir);
    if (scrollProgress > 1.0f) {
        commitDesignScroll(static_cast<float>(scrollDir * slotPitch));
        firstDesignSlot -= scrollDir;
        if (scrollSteps > 1) {
            scrollProgress -= 1.0f;
            ScrollDesignRow((scrollSteps - 1) * scrollDir);
            setSliderStop();
        } else {
            scrollProgress = 0.0f;
            scrollSpeed = scrollTargetSpeed = 2.0f;
            scrollSteps = 0;
            setSliderStop();
            if (sliderFollowsRow(scrollMode))
                scrollMode = kScrollIdle;
            if (activeDesignSlot != -1)
                openVariantsDelay = 0.2f;
            scrollOffset = 0.0f;
            return;
        }
    }
    if (scrollSteps > 1)
        scrollTargetSpeed += 3.0f * dt;
    else if (scrollSteps == 1)
        scrollTargetSpeed = std::max(scrollTargetSpeed - 0.7f * dt, 1.5f);
    setDesignScrollOffset(math::lerp(0.0f, static_cast<float>(slotPitch), scrollProgress) * scrollDir);
}
