#pragma once
// Shared by the tests of the customers, the desk and the field's messages: a field with a desk of
// three seats, a level screen on the layer "ISpyField" that records what it hears and hands it on
// to the field (as the level screen does), findable objects, balance parameters and face files.
#include "Core/Screens/GUIManager.h"
#include "Core/Screens/Layer.h"
#include "Effects/EffectsLibrary.h"
#include "GUI/WidgetFactory.h"
#include "LevelTestSupport.h"
#include "Levels/CustomersDesk.h"
#include "Levels/ISpyCustomer.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace customertest {

// The level screen as the desk sees it: records each publisher and hands the message to the field.
class RecordingScreen : public GUI::Widget
{
public:
    explicit RecordingScreen(const std::string& name = "ISpyField", const TiXmlElement* element = nullptr)
        : GUI::Widget(name, element)
    {
    }
    void AcceptMessage(const Message& message) override
    {
        heard.push_back(message.getPublisher());
        if (ISpyField::instance)
            ISpyField::instance->AcceptMessage(message);
    }
    long count(const std::string& publisher) const { return std::count(heard.begin(), heard.end(), publisher); }
    std::vector<std::string> heard;
};

// A findable object in a rectangle: "FindPurchase" finds it.
class FindableItem : public leveltest::ClickableItem
{
public:
    FindableItem(const std::string& id, const IRect& area) : ClickableItem(id, area)
    {
        center = IPoint(area.x + area.width / 2, area.y + area.height / 2);
        startCenter = center;
    }
    void OnFindMessage(const Message& message) override
    {
        found = message.is("FindPurchase");
        flightTarget = message.getVariables().values().count("pos")
                           ? boost::get<IPoint>(message.getVariables().values().at("pos"))
                           : IPoint(-1, -1);
    }
    bool IsFound() const override { return found; }
    void AcceptMessage(const Message& message) override { heard.push_back(message); }

    bool found = false;
    IPoint flightTarget;
    std::vector<Message> heard;
};

inline const char* const kDeskSettings = R"(<ISpySettings>
  <ClickModerator><MaxClicks value="2"/><Penalty value="3"/><ControlPeriod value="5"/></ClickModerator>
  <Desk shiftX="-200" font="arial">
    <Customers>
      <Customer x="0" y="400" pause_start="1.5" shiftX="-150"><Text x="60" y="50"/></Customer>
      <Customer x="0" y="250" pause_start="2"><Text x="60" y="50"/></Customer>
      <Customer x="0" y="100" pause_start="2.5"><Text x="60" y="50"/></Customer>
    </Customers>
    FACES
  </Desk>
</ISpySettings>)";

// A face skeleton of one bone with the named animations.
inline std::string faceFile(const std::vector<std::string>& animations)
{
    std::string text = "<Face><Skeleton><Bone name='head'><position x='0' y='0'/></Bone></Skeleton>"
                       "<DrawOrder><Bone nameBone='head' draw='true'/></DrawOrder><SkeletalAnimations>";
    for (const std::string& name : animations)
        text += "<SkeletalAnimation name='" + name + "' time='0.5'/>";
    return text + "</SkeletalAnimations></Face>";
}

class CustomerTest : public leveltest::LevelTest
{
protected:
    void SetUp() override
    {
        leveltest::LevelTest::SetUp();
        GUI::WidgetFactory::RegisterWidgetType("RecordingScreen", GUI::WidgetFactory::creatorOf<RecordingScreen>());
        filetest::writeFile(folder.path() / "layers.xml",
                            "<Layers><Layer name='ISpyField'><Controls><RecordingScreen name='ISpyField'/></Controls>"
                            "</Layer></Layers>");
        Core::GUIManager::LoadLayers("layers.xml");
        screen = dynamic_cast<RecordingScreen*>(Core::GUIManager::getLayer("ISpyField")->getWidget("ISpyField"));
        setParameters();
        info.count = 10;
        loadDesk();
    }
    void TearDown() override
    {
        field.reset();
        Core::GUIManager::clear();
        gameInfo.getISpyParameters().reset();
        gameInfo.setLocalBool("RelaxMode", false);
        gameInfo.setGlobalBool("DevMode", false);
        leveltest::LevelTest::TearDown();
    }

    static void setParameters()
    {
        VariableSet& p = gameInfo.getISpyParameters();
        p.setFloat("Time_1_Heart", 40.0f);
        p.setFloat("Time_2_Heart", 30.0f);
        p.setFloat("Time_3_Heart", 20.0f);
        p.setFloat("Relax_Time_1_Heart", 300.0f);
        p.setFloat("Relax_Time_2_Heart", 200.0f);
        p.setFloat("Relax_Time_3_Heart", 100.0f);
        p.setInt("Money_Base", 100);
        p.setInt("Money_1_Heart", 5);
        p.setInt("Money_2_Heart", 10);
        p.setInt("Money_3_Heart", 20);
        p.setInt("Money_Base_Excess", 30);
        p.setInt("Money_Collector", 77);
    }
    // The desk of three seats, with the faces given ("Faces" element text) and the level record.
    void loadDesk(const std::string& faces = "")
    {
        std::string text = kDeskSettings;
        text.replace(text.find("FACES"), 5, faces);
        field = std::make_unique<ISpyField>();
        field->LoadSettings(settingsRoot(text));
        field->setLevelInfo(&info);
    }
    // n face files "faces/face<i>.xml", listed in a "Faces" element.
    std::string writeFaces(int n)
    {
        std::string list = "<Faces>";
        for (int i = 0; i < n; ++i)
        {
            const std::string path = "faces/face" + std::to_string(i) + ".xml";
            std::filesystem::create_directories("faces");
            filetest::writeFile(path, faceFile({"neitr", "neitr_sad", "neitr_happy", "sad", "happy", "click"}));
            list += "<Face path='" + path + "'/>";
        }
        return list + "</Faces>";
    }

    FindableItem* add(const std::string& id, const IRect& area)
    {
        auto item = std::make_unique<FindableItem>(id, area);
        FindableItem* raw = item.get();
        field->getItems().push_back(std::move(item));
        return raw;
    }
    static ISpyOrder orderOf(const std::vector<ISpyItem*>& objects, const std::vector<std::string>& names = {},
                             const std::string& group = "")
    {
        ISpyOrder order;
        order.objects = objects;
        order.names = names;
        order.name = group.empty() ? objects.front()->getObjectId() : group;
        order.index = group.empty() ? -1 : 0;
        order.group = group;
        return order;
    }
    CustomersDesk& desk() { return field->getDesk(); }
    ISpyCustomer& seat(std::size_t i) { return desk().getCustomer(i); }
    // Seats the order on the first free seat during play and waits until the customer waits.
    ISpyCustomer& seatWaiting(const ISpyOrder& order)
    {
        levelState = LevelPlaying;
        EXPECT_TRUE(desk().AddCustomer(order));
        for (std::size_t i = 0; i < desk().getCustomerCount(); ++i)
            if (seat(i).getState() == ISpyCustomer::Arriving && seat(i).getOrder().name == order.name)
            {
                while (seat(i).getState() != ISpyCustomer::Waiting)
                    seat(i).Update(0.25f);
                return seat(i);
            }
        ADD_FAILURE() << "not seated";
        return seat(0);
    }
    // Advances the customer's waiting clock to t in small steps.
    static void waitUntil(ISpyCustomer& customer, float t)
    {
        while (customer.getTimer() < t - 0.001f)
            customer.Update(std::min(0.05f, t - customer.getTimer()));
    }
    // A click at a field point, through the field (which asks the desk first).
    bool clickAt(const IPoint& fieldPoint) { return field->MouseDown(fieldPoint + IPoint(ISpyField::getScreenOffsetX(), 0)); }
    static IPoint moneySpot(const ISpyCustomer& c)
    {
        return IPoint(c.getPosition().x + 100 - ISpyField::getScreenOffsetX(), c.getPosition().y + 40);
    }
    long played(const std::string& id) const { return std::count(sounds.samples.begin(), sounds.samples.end(), id); }

    ISpyLevelInfo info;
    RecordingScreen* screen = nullptr;
    std::unique_ptr<ISpyField> field;
};

} // namespace customertest
