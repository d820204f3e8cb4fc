#pragma once
// The demo's showcase level (one object of every scene-object kind) started on a field as the game
// starts a level, with three customers at the desk. Shared by the read-back test of its frame and
// its benchmark (bench/showcase_bench.cpp), so both draw the same level. Expects the working folder
// to be the data folder.
#include "Core/Resources/ResourceManagerImpl.h"
#include "Levels/ISpyField.h"
#include "Levels/ISpyLevelInfo.h"
#include "Levels/LevelGlobals.h"
#include "Shell/GameState/GameInfo.h"
#include "Xml/ReadOnlyDocument.h"
#include "math/Random.h"

#include <cstddef>
#include <vector>

namespace showcase {

// The level's resource lists, the field's settings ("ISpySettings.xml") and the balance a level
// needs to start: any object may be ordered, six customers in groups of one.
inline void prepareField(ISpyField& field)
{
    Core::ResourceManagerImpl& resources = Core::ResourceManagerImpl::instance();
    for (const char* list : {"resources/preload.xml", "resources/ispy.xml", "resources/skeleton.xml"})
        resources.LoadResource(list);
    Xml::ReadOnlyDocument settings;
    if (settings.load("ISpySettings.xml"))
        field.LoadSettings(settings.root());
    VariableSet& balance = gameInfo.getISpyParameters();
    balance.setFloat("complexMin", 0.0f);
    balance.setFloat("complexMax", 1.0f);
    balance.setInt("customerAtLevel", 6);
    balance.setInt("groupCustomer", 1);
}

// The level started from a fixed seed (the same orders every run), playing, with the first three
// orders' customers at the desk. `info` must outlive the level: the field keeps it.
inline void startWithThreeCustomers(ISpyField& field, ISpyLevelInfo& info)
{
    info.id = "showcase";
    info.file = "levels/showcase.xml";
    info.count = 3;
    field.setLevelInfo(&info);
    math::srand(20261215);
    field.StartLevel(info);
    levelState = LevelPlaying;
    const std::vector<ISpyOrder>& orders = field.getOrders();
    for (std::size_t i = 0; i < orders.size() && i < 3; ++i)
        field.getDesk().AddCustomer(orders[i]);
}

} // namespace showcase
