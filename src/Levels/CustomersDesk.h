#pragma once
// The customers' desk: the strip of the level screen where the customers sit. It reads its layout
// from the "Desk" element of the hidden-object settings and owns the seats (customers, in file
// order), the face portraits with the pool that hands them out, the desk pictures, the level clock
// and the level money. The field passes it the update, the mouse, clicks (field coordinates) and
// the messages that concern customers, and asks it to seat each new order on a free seat.
#include "Core/App/Message.h"
#include "Levels/LevelMoney.h"
#include "Levels/LevelTimer.h"
#include "math/IPoint.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CustomerFace;
class DeskItem;
class ISpyCustomer;
class ISpyField;
struct ISpyOrder;

namespace rapidxml {
template <class Ch> class xml_node;
}

namespace Render {
class Texture;
}

class CustomersDesk
{
public:
    // Face 20 is never handed out at random.
    static constexpr int kReservedFace = 20;

    CustomersDesk();
    ~CustomersDesk();
    CustomersDesk(const CustomersDesk&) = delete;
    CustomersDesk& operator=(const CustomersDesk&) = delete;

    // The "Desk" element (null: an empty desk). A face file that cannot be read ends the loading
    // there: the faces read so far stay, and no desk picture is read.
    void LoadSettings(rapidxml::xml_node<char>* element, ISpyField* owner);
    // The money, the clock and every seat back to their start; the desk slides in again.
    void reset();
    // Gives the order to the first free seat, with a face from the pool; false when no seat is free.
    bool AddCustomer(const ISpyOrder& order);
    void Update(float dt);
    void AcceptMessage(const Message& message);
    // Offers the click to the customers in seat order; true at the first that uses it.
    bool Click(const IPoint& p);
    void MouseMove(const IPoint& p);
    // Sparkles on one random waiting customer's ordered object.
    void GlitterRandomOrder();
    void Draw();
    // Each waiting customer's first wanted object, drawn under the photo flash.
    void DrawCustomerPass();
    void stopClock() { clock.stop(); }

    // The first customer's order: objects ordered and objects still to deliver (0 and 0: none).
    int firstOrderSize() const;
    int firstOrderRemaining() const;

    LevelMoney& getLevelMoney() { return money; }
    LevelTimer& getLevelTimer() { return clock; }
    std::size_t getCustomerCount() const { return customers.size(); }
    ISpyCustomer& getCustomer(std::size_t seat) { return *customers[seat]; }
    std::size_t getFaceCount() const { return faces.size(); }
    CustomerFace* getFace(int index) const;
    std::size_t getDeskItemCount() const { return deskItems.size(); }
    float getSlideIn() const { return slideIn; }
    // The desk's horizontal offset while it slides in.
    float slideOffset() const;

    // The face pool.
    void markFaceFree(int i) { freeFaces.insert(i); }
    bool isFaceFree(int i) const { return freeFaces.count(i) != 0; }
    // -1 when no face is free.
    int randomFreeFace() const;
    void takeFace(int i);
    void releaseFace(int i);
    void returnAllFaces();
    const std::set<int>& getFreeFaces() const { return freeFaces; }
    const std::set<int>& getUsedFaces() const { return usedFaces; }

private:
    void loadFaces(rapidxml::xml_node<char>* element);
    bool loadFace(const std::string& path);
    // A free face for a new order, never face 20 at random; -1 when there is none to give.
    int chooseFace();
    int drawFaceOtherThanReserved() const;
    void startDesk(int tutorialKind);
    void resetFrom(std::size_t first, std::size_t end);
    void hint();
    void developerFind(const Message& message);

    std::set<int> freeFaces;
    std::set<int> usedFaces;
    int slideMode = 0;
    float slideIn = 0.0f;
    float shiftX = 0.0f;
    std::vector<std::unique_ptr<DeskItem>> deskItems;
    std::vector<std::unique_ptr<CustomerFace>> faces;
    std::vector<std::unique_ptr<ISpyCustomer>> customers;
    Render::Texture* upTexture = nullptr;
    Render::Texture* downTexture = nullptr;
    ISpyField* field = nullptr;
    LevelMoney money;
    LevelTimer clock;
    bool relaxMode = false;
};
