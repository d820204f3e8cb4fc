/*
 * Takes one object through pause, fade-in, stay and fade-out with a single timer whose meaning
 * changes with the state: negative seconds during the pause, a fraction from 0 to 1 while fading,
 * seconds while shown. Start must be called first, as an idle entry neither updates nor draws.
 */
#include "Bonus/CreditsIterEntry.h"

#include "Core/App/Message.h"
#include "Estate/GardenObject.h"
#include "Render/ColorStack.h"

namespace {

// A third of a second to fade in or out.
constexpr float kEntryFadeSpeed = 3.0f;

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

void CreditsIterEntry::Start(GardenObject& object)
{
    alpha = 0.0f;
    state = kArriving;
    // Counts up to zero: a pause of 2 starts at -2, and the fade begins two seconds later.
    timer = -pause;
    if (startsWith(name, "LittlePeople") || startsWith(name, "Dog"))
        object.AcceptMessage(Message("ResetPerson"));
}

void CreditsIterEntry::Update(float dt, GardenObject& object)
{
    if (state == kIdle)
        return;
    if (timer >= 0.0f)
        object.Update(dt);
    if (state == kArriving) {
        if (timer < 0.0f) {
            timer += dt;
        } else {
            timer += kEntryFadeSpeed * dt;
            alpha = timer;
        }
        if (timer > 1.0f) {
            alpha = 1.0f;
            state = kShown;
            timer = 0.0f;
        }
    } else if (state == kShown) {
        timer += dt;
        // The timer has to return to 0 here, because the fade-out reads it as a fraction.
        if (timer > timeOnScreen) {
            timer = 0.0f;
            state = kLeaving;
        }
    } else if (state == kLeaving) {
        timer += kEntryFadeSpeed * dt;
        if (timer > 1.0f) {
            state = kIdle;
            timer = 0.0f;
            alpha = 0.0f;
        } else {
            alpha = 1.0f - timer;
        }
    }
}

void CreditsIterEntry::Draw(GardenObject& object) const
{
    if (state == kIdle)
        return;
    // Compares whole names, while Start compares beginnings: a "Dog2" is reset like the dog but
    // placed from the timetable.
    if (name != "LittlePeople" && name != "Dog") {
        object.x = static_cast<float>(x);
        object.y = static_cast<float>(y);
    }
    Render::BeginAlpha(alpha);
    object.Draw();
    Render::EndAlpha();
}
