/*
 * Holds the two tables that tie type names to creators, and passes them on to the factories.
 * Controllers go to Core's controller factory and widgets to GUI's widget factory, so a type has
 * to stand in the table that fits its kind. RegisterGameTypes walks both tables and then has the
 * engine add its own widget types. A new type needs its header included here and one entry in a
 * table; the registration loops stay as they are.
 */
#include "Shell/GameTypes.h"

#include "Bonus/ConceptArt.h"
#include "Bonus/Credits.h"
#include "Bonus/EndMoviePlayerWidget.h"
#include "Bonus/ExtrasWidget.h"
#include "Bonus/MoreQuorvelGamesWidget.h"
#include "Bonus/MoviePlayerWidget.h"
#include "Characters/DialogWindow.h"
#include "Demo/DemoAnimation.h"
#include "Demo/DemoHandButtons.h"
#include "Demo/DemoModel.h"
#include "Demo/DemoSkeleton.h"
#include "Demo/DemoMovie.h"
#include "Demo/DemoText.h"
#include "Editors/Combobox.h"
#include "Editors/ComboboxEditable.h"
#include "Editors/GroupEditorWidget.h"
#include "Editors/LocalEditorWidget.h"
#include "Garden/Garden.h"
#include "Hall/Hall.h"
#include "Hall/HouseFade.h"
#include "Levels/ISpyWidget.h"
#include "Quests/HelpWindow.h"
#include "Shell/LoadScreen/LoadScreenWidget.h"
#include "Shell/Splash/SplashesWidget.h"
#include "Shell/Transitions/CrossFade.h"
#include "Shell/Transitions/FadeBlock.h"
#include "Shell/Transitions/Fader.h"
#include "Shell/Transitions/Flyer.h"
#include "Shell/Transitions/HouseCrossFade.h"
#include "Shell/Transitions/MyFader.h"
#include "Shell/Transitions/TarnelCrossFade.h"
#include "Shell/Widgets/CheckBox.h"
#include "Shell/Widgets/CheckList.h"
#include "Shell/Widgets/ListBox.h"
#include "Shell/Widgets/MenuInGamePanel.h"
#include "Shell/Widgets/PlayersButtons.h"
#include "Shell/Widgets/RandomTexture.h"
#include "Shell/Widgets/Slider.h"
#include "Shell/Widgets/SmoothTextureIconWidget.h"
#include "Shell/Widgets/SolidRect.h"
#include "Shell/Widgets/TestLayer.h"
#include "Shop/Shop.h"
#include "Shop/StandInDialogList.h"

// These are the transitions that run as controllers. The kind can't be told from the name: Fader
// and HouseCrossFade belong here, while MyFader and HouseFade are widgets and stand in the other
// table.
const std::vector<GameControllerType>& gameControllerTypes()
{
    // A function-local static is built on the first call, so the table does not depend on the
    // order in which the program's source files initialise their globals.
    static const std::vector<GameControllerType> types = {
        {"Fader", controllerCreatorOf<Fader>()},
        {"Flyer", controllerCreatorOf<Flyer>()},
        {"CrossFade", controllerCreatorOf<CrossFade>()},
        {"HouseCrossFade", controllerCreatorOf<HouseCrossFade>()},
        {"FadeBlock", controllerCreatorOf<FadeBlock>()},
        {"TarnelCrossFade", controllerCreatorOf<TarnelCrossFade>()},
    };
    // The caller gets a reference to the one static table, which stays valid until the program's
    // statics are destroyed.
    return types;
}

// The text in an entry is the name the type is registered under, and it need not match the class:
// "CheckBoxGrendow" creates a CheckBox and "ListBoxGrendow" a ListBox, while "LoadScreenWidget"
// and "LoadScreen" both create a LoadScreenWidget. Renaming a class therefore leaves its
// registered name alone, and changing the text changes the name the factory knows. DemoMovie
// differs from the rest in taking its creator from a function of its own instead of creatorOf.
const std::vector<GameWidgetType>& gameWidgetTypes()
{
    using F = GUI::WidgetFactory;
    // The order is fixed; each type not yet built keeps its place in a comment until it lands:
    //  1 "SolidRect"  2 "CheckBoxGrendow"  3 "ListBoxGrendow"  4 "Slider"  5 "SplashesWidget"
    //  6 "LoadScreenWidget"  7 "Garden"  8 "Hall"  9 "Shop"  10 "DialogWindow"  11 "Credits"
    //  12 "HelpWindow"  13 "MenuInGamePanel"  14 "PlayersButtons"  15 "RandomTexture"  16 "TestLayer"
    //  17 "ISpyWidget"  18 "GroupEditorWidget"  19 "Combobox"  20 "ComboboxEditable"
    //  21 "LocalEditorWidget"  22 "LoadScreen" (the class of 6)  23 "MoviePlayerWidget" (the game's
    //  film screen)  24 "EndMoviePlayerWidget"  25 "MyFader"  26 "MoreQuorvelGamesWidget"
    //  27 "ExtrasWidget"  28 "ConceptArt"  29 "SmoothTextureIconWidget"  30 "HouseFade"  31 "CheckList"
    static const std::vector<GameWidgetType> types = {
        {"SplashesWidget", F::creatorOf<SplashesWidget>()},
        {"LoadScreenWidget", F::creatorOf<LoadScreenWidget>()},
        {"LoadScreen", F::creatorOf<LoadScreenWidget>()},
        {"SmoothTextureIconWidget", F::creatorOf<SmoothTextureIconWidget>()},
        {"SolidRect", F::creatorOf<SolidRect>()},
        {"CheckBoxGrendow", F::creatorOf<CheckBox>()},
        {"Garden", F::creatorOf<Garden>()},
        {"Hall", F::creatorOf<Hall>()},
        {"Shop", F::creatorOf<Shop>()},
        {"DialogWindow", F::creatorOf<DialogWindow>()},
        {"Credits", F::creatorOf<Credits>()},
        {"HouseFade", F::creatorOf<HouseFade>()},
        {"HelpWindow", F::creatorOf<HelpWindow>()},
        {"ListBoxGrendow", F::creatorOf<ListBox>()},
        {"Slider", F::creatorOf<Slider>()},
        {"MenuInGamePanel", F::creatorOf<MenuInGamePanel>()},
        {"PlayersButtons", F::creatorOf<PlayersButtons>()},
        {"RandomTexture", F::creatorOf<RandomTexture>()},
        {"TestLayer", F::creatorOf<TestLayer>()},
        {"ISpyWidget", F::creatorOf<ISpyWidget>()},
        {"GroupEditorWidget", F::creatorOf<GroupEditorWidget>()},
        {"Combobox", F::creatorOf<Combobox>()},
        {"ComboboxEditable", F::creatorOf<ComboboxEditable>()},
        {"LocalEditorWidget", F::creatorOf<LocalEditorWidget>()},
        {"MoviePlayerWidget", F::creatorOf<MoviePlayerWidget>()},
        {"EndMoviePlayerWidget", F::creatorOf<EndMoviePlayerWidget>()},
        {"MyFader", F::creatorOf<MyFader>()},
        {"MoreQuorvelGamesWidget", F::creatorOf<MoreQuorvelGamesWidget>()},
        {"ExtrasWidget", F::creatorOf<ExtrasWidget>()},
        {"ConceptArt", F::creatorOf<ConceptArt>()},
        {"CheckList", F::creatorOf<CheckList>()},
        // The shop layer's dialogue list until the dialogue list arrives.
        {"StandInDialogList", F::creatorOf<StandInDialogList>()},
        // The demo's stand-ins, after the game's own types.
        {"DemoAnimation", F::creatorOf<Demo::DemoAnimation>()},
        {"DemoText", F::creatorOf<Demo::DemoText>()},
        {"DemoMovie", Demo::demoMovieCreator()},
        {"DemoHandButtons", F::creatorOf<Demo::DemoHandButtons>()},
        {"DemoModel", F::creatorOf<Demo::DemoModel>()},
        {"DemoSkeleton", F::creatorOf<Demo::DemoSkeleton>()},
    };
    // As with the controllers, later calls return this same table without building it again.
    return types;
}

// Nothing is registered until this runs, since the tables above only describe the types; it has to
// come before the first game widget or controller is created by name.
void RegisterGameTypes()
{
    // Only the name and the creator are handed over; no controller is constructed by this loop
    // itself.
    for (const GameControllerType& type : gameControllerTypes())
        Core::controllerFactory().Register(type.name, type.create);
    // Widgets go through a static function of their factory, whereas the controllers above use the
    // factory object that controllerFactory() returns.
    for (const GameWidgetType& type : gameWidgetTypes())
        GUI::WidgetFactory::RegisterWidgetType(type.name, type.create);
    // The engine's own widget types are not in gameWidgetTypes(), so a caller that reads that
    // table sees the game's and the demo's entries without them.
    GUI::RegisterEngineWidgetTypes();
}
