#pragma once
// The concept-art gallery ("ConceptArt" in layer files, on the layer "ConceptArt"): pages of framed
// thumbnails from "ConceptArt_Settings.xml" (read on "FirstTimeLoad"), changed by "CA_Left" and
// "CA_Right" from the layer's script or by a click on one of five page dots, sliding sideways over
// one second. A clicked thumbnail zooms in; the next release anywhere zooms it back.
#include "Bonus/BonusFrame.h"
#include "Bonus/ConceptArtImage.h"
#include "GUI/Widget.h"
#include "math/SplinePath.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ConceptArt : public GUI::Widget
{
public:
    enum Mode { Idle, ShowingArt, SlidingDown, SlidingUp };
    using Page = std::vector<std::unique_ptr<ConceptArtImage>>;
    static constexpr const char* kSettingsFile = "ConceptArt_Settings.xml";

    ConceptArt(const std::string& name, const TiXmlElement* element);
    ~ConceptArt() override;

    void AcceptMessage(const Message& message) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void Draw() override;

    // Reads the settings text (a file's whole content); a text that is not XML gives no pages.
    void ReadSettings(const std::string& text);

    // The page whose dot lies under the point, or −1.
    static int dotAt(const IPoint& point);

    Mode getMode() const { return mode; }
    int getCurrentPage() const { return currentPage; }
    const std::vector<Page>& getPages() const { return pages; }

private:
    void load();
    void startSlide(int page);
    void setPageState(int page, ConceptArtImage::State state, int offset);
    template <class F>
    void forEachImage(F f);

    Mode mode = Idle;
    int currentPage = 0;
    int previousPage = 0;
    float slideTime = 0.0f;
    SplinePath<float> slide;
    std::vector<Page> pages;
    std::optional<BonusFrame> frame;
    Render::Texture* background = nullptr;
    Render::Texture* controlPanel = nullptr;
    Render::Texture* leftArrow = nullptr;
    Render::Texture* rightArrow = nullptr;
    Render::Texture* activeDot = nullptr;
    bool reportedUnloaded = false;
};
