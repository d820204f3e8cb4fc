#pragma once
// Shared by the tests of the game's common widgets: the engine's widget fixture (recording device,
// cursor, message queue, recorded sounds, declared textures) with the factory filled as the game
// fills it, its own names first.
#include "GUI/WidgetFactory.h"
#include "Shell/GameTypes.h"
#include "Support/WidgetTestSupport.h"

namespace gamewidgets {

// The factory as the game fills it: the game's names first, then the engine's.
inline void registerLikeTheGame()
{
    GUI::WidgetFactory::clear();
    RegisterGameTypes();
}

// Whatever the factory makes of the element's text (null for an unknown tag).
inline std::unique_ptr<GUI::Widget> create(const std::string& elementText)
{
    registerLikeTheGame();
    Xml::TiXmlDocument document;
    document.Parse(elementText.c_str());
    EXPECT_NE(document.RootElement(), nullptr) << elementText;
    return std::unique_ptr<GUI::Widget>(GUI::WidgetFactory::Create(document.RootElement()));
}

// The widget of that class the game's factory makes from the element's text.
template <class W>
std::unique_ptr<W> make(const std::string& elementText)
{
    std::unique_ptr<GUI::Widget> made = create(elementText);
    W* typed = dynamic_cast<W*>(made.get());
    EXPECT_NE(typed, nullptr) << elementText;
    if (!typed)
        return nullptr;
    made.release();
    return std::unique_ptr<W>(typed);
}

class GameWidgetTest : public widgettest::WidgetFixture
{
protected:
    void TearDown() override
    {
        GUI::WidgetFactory::clear();
        widgettest::WidgetFixture::TearDown();
    }
};

} // namespace gamewidgets
