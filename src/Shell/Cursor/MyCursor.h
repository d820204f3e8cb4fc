#pragma once
// The game's drawn mouse cursor. It keeps the engine cursor's states (normal, active over something
// clickable, pressed) and adds a forbidden state, animated kinds described by "CursorSettings.xml"
// and a fade of the whole cursor that the screen cross-fades use.
//
// Kinds, by mode: 0 (automatic) shows "cursor_click" while active or pressed, "cursor_forbidden"
// while forbidden, else "cursor_pointer" while the custom cursor is on; 1 "cursor_take", 2
// "cursor_finger", 3 "cursor_gear". A kind the settings do not declare falls back to the engine's
// own cursor drawing (reported once per kind).
#include "Core/Screens/Cursor.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Render {
class Animation;
}
namespace rapidxml {
template <class Ch> class xml_node;
}

// One cursor kind: an animation and its hot spot.
class CursorInfo
{
public:
    explicit CursorInfo(rapidxml::xml_node<char>* element);
    virtual ~CursorInfo();
    // The animation placed so that the hot spot lies on the point.
    virtual void Draw(const IPoint& point);
    virtual void Update(float dt);

    Render::Animation& getAnimation() { return *animation; }
    const IPoint& getOffset() const { return offset; }

private:
    std::shared_ptr<Render::Animation> animation;
    IPoint offset;
};

class MyCursor : public Core::Cursor
{
public:
    static constexpr const char* kSettingsFile = "CursorSettings.xml";
    static constexpr float kFadeSpeed = 2.0f; // alpha per second

    MyCursor();
    ~MyCursor() override;

    // The engine's pictures, then the kinds of the settings file.
    void Load() override;
    void SetNormal() override;
    void SetActive() override;
    void SetPressed() override;
    void SetForbidden();
    // The engine's spare cursor hook is the forbidden state here.
    void SpareHook() override { SetForbidden(); }
    void Draw(const IPoint& point) override;
    bool IsForbidden() override { return forbidden; }
    void Update(float dt) override;

    void setMode(int value) { mode = value; }
    int getMode() const { return mode; }
    // 0 fades in, 1 fades out, anything else holds the alpha.
    void setFadeMode(int value) { fadeMode = value; }
    float getAlpha() const { return alpha; }
    void ReloadSettings();

    // Null for a kind the settings do not declare.
    CursorInfo* kind(const std::string& id);

private:
    void readSettings();
    // Restarts a kind's animation over (first, last) with the playback flags.
    void restart(const std::string& id, int first, int last, int flags);
    // The kind mode 0 draws as things stand; null for the engine's drawing.
    CursorInfo* automaticKind();
    // kind(), reporting a missing one once.
    CursorInfo* needed(const std::string& id);

    std::map<std::string, std::unique_ptr<CursorInfo>> kinds;
    std::set<std::string> reportedMissing;
    float alpha = 1.0f;
    bool forbidden = false;
    int mode = 0;
    int fadeMode = 0;
};

// The game's cursor, set by its constructor (null before, and after its destruction).
extern MyCursor* gameCursor;
