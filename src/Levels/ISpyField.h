#pragma once
// The play area of a hidden-object level: the painted scene (its objects, index 0 topmost), the
// customers' desk, the click moderator, the glitter timers, the photo flash and the find streak.
// Held by the level screen, which hands it its mouse, update, draw and message traffic; scene
// objects, customers and editors reach it through ISpyField::instance.
//
// The scene is drawn 157 units right of the screen origin: a field point is the screen point less
// (157, 0). In edit mode (editMode) the same field is the level editor.
#include "Core/App/Message.h"
#include "Core/App/VariableSet.h"
#include "Editors/AttributePanel.h"
#include "Editors/EditorCellList.h"
#include "Editors/EditorObjectList.h"
#include "Editors/EditorPopup.h"
#include "GUI/EffectsContainer.h"
#include "Levels/ISpyBonusTexts.h"
#include "Levels/ClickModerator.h"
#include "Levels/CustomersDesk.h"
#include "Levels/ISpyLevelHistory.h"
#include "math/IPoint.h"
#include "math/IRect.h"
#include "math/TimedSpline.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ISpyItem;
class ParticleEffect;
namespace Xml {
class ReadOnlyDocument;
}
struct ISpyLevelInfo;

namespace Render {
class Texture;
}
namespace Xml {
class TiXmlDocument;
}

// One order a customer can place: a single object, or a group of objects shown under one of the
// group's numeral forms.
struct ISpyOrder
{
    std::vector<std::string> objectIds;
    std::vector<std::string> names;
    std::string group;
    // For a group order its place in the level's group list when made; -1 otherwise.
    int index = -1;
    // The text the customer shows: a localized name, an alternative name or the group name.
    std::string name;
    // The objects that fulfil it (owned by the field).
    std::vector<ISpyItem*> objects;
    // The object's age in the level history when it came from there, else 0.
    int age = 0;
};

// Two objects of which only one is ordered in a level.
struct ItemPair
{
    std::string objectId1;
    std::string objectId2;
    bool used = false;
};

class ISpyField
{
    friend class ComplexityMap; // checks texture paths as the level load does
public:
    static constexpr float kOffsetX = 157.0f;
    static constexpr float kPhotoPause = 7.0f;
    static constexpr float kStreakWindow = 1.5f;
    static constexpr float kFirstHelpTime = 30.0f;
    static constexpr float kFirstGlitterTime = 15.0f;
    static constexpr float kGlitterTime = 20.0f;

    // The one field, null while there is none.
    static ISpyField* instance;
    static int getScreenOffsetX() { return static_cast<int>(kOffsetX); }

    ISpyField();
    ~ISpyField();
    ISpyField(const ISpyField&) = delete;
    ISpyField& operator=(const ISpyField&) = delete;

    // From the root of the settings file: the click moderator, the desk (and the editor's settings).
    void LoadSettings(rapidxml::xml_node<char>* settingsRoot);
    // Empties the level: objects, pickups, glitters, effects, bonus texts, prepared orders.
    void Clear();
    // --- The level start (ISpyFieldStart.cpp)
    // Loads the level file and its complexity map, builds the objects, trims the pickups and
    // prepares the orders; the customer count goes into info. Without either file the level stays
    // empty after the resets.
    void StartLevel(ISpyLevelInfo& info);
    // The level end: the history saved, the statistics row completed.
    void SaveLevelResult();
    // A find ("OnFindISpyItem") joins the history: a group record for the variable "group_name"
    // when the integer parameter is 1 (nothing otherwise), else a purchase record for the data.
    void RememberFind(const Message& message);
    VariableSet& getParameters() { return parameters; }
    float getComplexMin() const { return complexMin; }
    float getComplexMax() const { return complexMax; }

    void Update(float dt);
    // Screen points; true when the click was consumed.
    bool MouseDown(const IPoint& point);
    void MouseUp(const IPoint& point);
    void MouseMove(const IPoint& point);
    void DoubleClick(const IPoint& point);
    void Wheel(int steps);

    void DrawScene();
    void DrawFlying();
    void DrawDesk();
    void DrawFound();
    void DrawEditor();

    void AcceptMessage(const Message& message);

    // The first object of that type that is not found: (centre x, centre y, width, height) in the
    // field, or (−1000, −1000, −1, −1) when there is none.
    IRect getObjectHintPosition(const std::string& type) const;
    // The first object with that objectId; null when there is none.
    ISpyItem* findItem(const std::string& objectId) const;

    // --- The level file (ISpyFieldLevel.cpp)
    // A level's hit masks count a pixel as solid from this alpha on (the level generator's limit).
    static constexpr int kHitAlphaLimit = 64;
    // The scene object for a "picture" node (null for a type that makes none); findable tells
    // whether customers may order it. Hint pickups and coins also join their lists.
    ISpyItem* CreateObject(rapidxml::xml_node<char>* picture, bool& findable);
    // The texture of a "textureId": the atlas or the level's map, else a ".png" of that name in the
    // last texture folder (kept in the map); null, reported, when there is none.
    Render::Texture* getTexture(const std::string& id);
    void ReleaseLevelTextures();
    // The "Resources" of a level file: a new id gets a texture, a known one is loaded again.
    void LoadLevelTextures(rapidxml::xml_node<char>* levelRoot);
    // The edit and test load: resets, textures, the objects, groups, pairs, names, light and
    // parent links, the orders.
    void LoadLevel(ISpyLevelInfo& info);
    // Builds the object at that index again from its edited description (the editor's change);
    // when that fails the old object stays and the failure is reported.
    bool RebuildObject(std::size_t index);
    // Bytes of the hit masks of the level's own textures.
    std::size_t getHitMaskBytes() const;
    const std::vector<ISpyOrder>& getOrders() const { return preparedOrders; }
    ISpyItem* getLight() { return light.get(); }
    std::vector<ISpyItem*>& getTermoHintPickups() { return termoHintPickups; }
    std::vector<ISpyItem*>& getPhotoHintPickups() { return photoHintPickups; }
    const std::map<std::string, Render::Texture*>& getLevelTextures() const { return levelTextures; }

    std::vector<std::unique_ptr<ISpyItem>>& getItems() { return items; }
    std::map<std::string, std::vector<std::string>>& getGroups(int index) { return index == 0 ? groupValues : groupValues2; }
    std::vector<ItemPair>& getPairs() { return pairs; }
    // What this player was ordered lately on this level; loaded at the start, saved at the end.
    ISpyLevelHistory& getHistory() { return history; }
    bool isBlocked() const { return moderator && moderator->isBlocked(); }
    void resetModerator();
    ClickModerator* getModerator() { return moderator.get(); }
    // The first customer's share of its order already found; 0 while it has no order.
    float getProgress() const;

    CustomersDesk& getDesk() { return desk; }
    std::vector<ISpyItem*>& getShowHintPickups() { return showHintPickups; }
    std::vector<ISpyItem*>& getCoins() { return coins; }
    float getPhotoFlash() const { return photoFlash; }
    void setPhotoFlash(float value) { photoFlash = value; }
    float getGlitterTimer() const { return glitterTimer; }
    float getHelpTimer() const { return helpTimer; }
    int getSelected() const { return selected; }
    // The editor's selection (the object list); kept within the objects by its callers.
    void setSelected(int index) { selected = index; }
    bool isDragging() const { return dragging; }

    // The field point of a screen point.
    static IPoint toField(const IPoint& screenPoint);

    // --- The field's messages (ISpyFieldMessages.cpp)
    const ISpyLevelInfo* getLevelInfo() const { return levelInfo; }
    void setLevelInfo(const ISpyLevelInfo* info) { levelInfo = info; }
    EffectsContainer& getEffects() { return effects; }
    const std::map<std::string, ParticleEffect*>& getGlitters() const { return glitters; }
    std::vector<ISpyOrder>& getPreparedOrders() { return preparedOrders; }
    int getOrdersGiven() const { return ordersGiven; }

    // --- Bonus texts and the level list
    std::vector<std::unique_ptr<ISpyBonusTexts>>& getBonusTexts() { return bonusTexts; }
    // The editor's level list: every "level" of "LevelMap", the current level (else the first) chosen.
    void FillEditorLevelList(rapidxml::xml_node<char>* levelListRoot);
    EditorCellList& getLevelList() { return levelList; }
    EditorPopup& getPopup() { return popup; }
    // The level textures' folder, where a texture id missing from the level is looked for.
    std::string& getTextureFolder() { return lastTextureFolder; }
    // The level catalogue is about to be emptied: the field keeps no pointer into it.
    void forgetLevelRecord() { levelInfo = nullptr; }

    // --- Edit mode (ISpyFieldEdit.cpp)
    // The toolbar, the edit-box template and the type attributes from "ISpySettings.xml".
    void LoadEditorSettings();
    // The edit-mode block every message passes first while edit mode is on.
    void EditModeMessage(const Message& message);
    // The edit keys of a developer's "KeyPress": F2 toggles edit mode; while it is on Page Down,
    // Page Up, Home and End select and reorder.
    void EditKey(int code);
    // "OnSelectInCombobox", "OnClickSelectRect", "InitGroupEditor", "SaveGroups" (both modes);
    // true when the message was one of them.
    bool EditorTableMessage(const Message& message);
    // The toolbar's and the popup's commands ("Command" messages).
    void EditorCommand(const Message& command);
    // Writes the objects into the level file, then the groups and pairs; false when a write failed.
    // Only with "DevMode": the level is read as the level start reads it (the developer folder's
    // copy first) and written into the developer data folder, never into the game's data.
    bool SaveLevel();
    bool SaveGroups();
    std::vector<std::unique_ptr<AttributePanel>>& getAttributePanels() { return attributePanels; }
    AttributePanel* selectedPanel();
    bool isShowingAfterSelection() const { return showAfterSelection; }
    bool isShowingBeforeSelection() const { return showBeforeSelection; }

private:
    void onFreeCustomer();
    void runGlitter(const Message& message);
    void onFindItem(const Message& message);
    void runEffect(const Message& message);
    void hint();
    void photoHint();
    void showHint();
    void createBonus(const Message& message);
    void loadLevelTexturesMessage();
    void developerKey(const Message& message);

    struct OrderLists;
    // The resets of the level start and of the edit and test load.
    void resetLevel(ISpyLevelInfo& info);
    // Reads the level file (the developer folder's copy first in DevMode) into the document and
    // loads its textures or uploads its atlas group; the root, null when unreadable.
    rapidxml::xml_node<char>* loadLevelFile(const std::string& path, Xml::ReadOnlyDocument& document);
    void resetForStart(ISpyLevelInfo& info, const std::string& collector);
    void startStatisticsRow(const ISpyLevelInfo& info, const std::string& collector);
    void loadHistory(const std::string& levelId);
    void readStartGroups(rapidxml::xml_node<char>* root);
    void createStartObjects(rapidxml::xml_node<char>* root, rapidxml::xml_node<char>* complexRoot, int kind,
                            OrderLists& lists);
    // True when a pair sets the object aside (its partner is the one that may be ordered).
    bool setAsideByPair(const std::string& objectId, std::vector<ItemPair>& pairCopy);
    void addToGroupOrder(ISpyItem* item, const std::string& group,
                         const std::map<std::string, std::vector<std::string>>& activeGroups,
                         std::vector<ISpyOrder>& groups);
    void addSingleCandidate(ISpyItem* item, OrderLists& lists);
    void trimPickups(int tutorialKind, bool collectorLevel);
    float fallbackScore(const ISpyOrder& order) const;
    void chooseOrders(ISpyLevelInfo& info, bool collectorLevel, OrderLists& lists);
    void updateCursor();
    bool hintTimersRun() const;
    void updatePickupGlitter(float dt);
    void updateOrderGlitter(float dt);
    void updatePhotoFlash(float dt);
    void updateStreak(float dt);
    bool playMouseDown(const IPoint& fieldPoint);
    bool editMouseDown(const IPoint& fieldPoint);
    void editMouseUp(const IPoint& point);
    void editMouseMove(const IPoint& point);
    void updateEditor(float dt);
    // One panel per object, in the objects' order (loads that made none get them here).
    void matchPanels();
    // The selected panel, when the general window or the move tool lets it take input.
    AttributePanel* inputPanel();
    void enterEditMode();
    void insertObject();
    void deleteObject();
    void applyChange();
    void fillGroupList();
    void fillGroupEditor();
    void drawSelection();
    void drawEffectCentre();
    void drawRubberBand();
    // The level file for rewriting; false when it cannot be read from the disk, which is reported.
    bool openLevelFile(Xml::TiXmlDocument& document);
    // The document into the developer folder under the level's data path; false, reported, on failure.
    bool writeLevelFile(const Xml::TiXmlDocument& document);
    void buildPhotoSpline();
    void readPairs(rapidxml::xml_node<char>* root);
    void readGroupNames(rapidxml::xml_node<char>* root);
    void applyMultinames(rapidxml::xml_node<char>* root);
    void linkParents();
    // Links the item to the object its parentID names, unless there is none or the chain loops.
    void linkParent(ISpyItem& item);
    // The editor deletes or replaces the object: nothing the level keeps may point at it any more
    // (pickup lists, prepared and customers' orders, its glitter, its children's parent links).
    void forgetObject(const ISpyItem* item);
    // The current level read again: the edit load in test mode, else the level start.
    void reloadLevel();
    // A data path of the level file, checked: relative, inside the data folder; "" when refused.
    static std::string safeDataPath(const std::string& path);
    Render::Texture* loadLevelTexture(const std::string& id, const std::string& path);

    std::string atlasGroup;
    EditorCellList levelList {"Select level", IRect(130, 570, 60, 30), 150};
    EditorPopup popup;
    std::vector<std::unique_ptr<AttributePanel>> attributePanels;
    EditorObjectList objectList;
    std::vector<std::unique_ptr<ISpyBonusTexts>> bonusTexts;
    std::map<std::string, Render::Texture*> levelTextures;
    std::string lastTextureFolder;
    std::map<std::string, float> complexity;
    bool showAfterSelection = true;
    bool showBeforeSelection = true;
    int selected = -1;
    // The level was read as a developer run reads it (the developer folder's copy first).
    bool loadedInDevMode = false;
    std::unique_ptr<ClickModerator> moderator;
    bool dragging = false;
    IPoint dragStart;
    float complexMin = 0.0f;
    float complexMax = 0.0f;
    float photoFlash = 0.0f;
    TimedSpline photoSpline;
    const ISpyLevelInfo* levelInfo = nullptr;
    float helpTimer = kFirstHelpTime;
    float glitterTimer = kFirstGlitterTime;
    std::map<std::string, std::vector<std::string>> groupValues;
    std::map<std::string, std::vector<std::string>> groupValues2;
    std::vector<ItemPair> pairs;
    float photoPause = kPhotoPause;
    float streakWindow = kStreakWindow;
    CustomersDesk desk;
    std::vector<std::unique_ptr<ISpyItem>> items;
    std::vector<ISpyItem*> showHintPickups;
    std::vector<ISpyItem*> termoHintPickups;
    std::vector<ISpyItem*> photoHintPickups;
    std::vector<ISpyItem*> coins;
    std::map<std::string, ParticleEffect*> glitters;
    std::unique_ptr<ISpyItem> light;
    std::vector<ISpyOrder> preparedOrders;
    int ordersGiven = 0;
    EffectsContainer effects;
    ISpyLevelHistory history;
    VariableSet parameters;
};
