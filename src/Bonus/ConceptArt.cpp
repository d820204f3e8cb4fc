/*
 * Runs a paged picture gallery as a widget: messages load the pages and switch modes, and mouse
 * events are passed on to the images of every page. The mode is the shared gate: a slide starts
 * only from Idle, through startSlide, and Update returns to Idle when it ends. Images hold their
 * own state and offset, set a page at a time by setPageState, while Draw shifts all the thumbnails
 * together during a slide. Loading has to come before a Draw that is to show anything.
 */
#include "Bonus/ConceptArt.h"

#include "Core/Files/FileUtils.h"
#include "Core/Resources/ResourceManagerImpl.h"
#include "Core/Util/Log.h"
#include "Render/RenderDeviceInterface.h"
#include "Render/Texture.h"
#include "Shell/Widgets/WidgetXml.h"
#include "Xml/ReadOnlyDocument.h"

namespace {

constexpr int kPageDots = 5;
constexpr int kPageWidth = 800;

Render::Texture* galleryTexture(const char* id)
{
    return Core::ResourceManagerImpl::instance().getTexture(id, true);
}

void drawGalleryTexture(Render::Texture* texture, int x, int y)
{
    if (texture)
        texture->DrawAtPoint(IPoint(x, y));
}

} // namespace

ConceptArt::ConceptArt(const std::string& name, const TiXmlElement* element) : Widget(name, element)
{
    // The keys end at 800, the same distance as kPageWidth, by which startSlide offsets the
    // incoming page; change both together or the page will not land at 0.
    for (float key : {0.0f, 800.0f, 800.0f})
        slide.addKey(key);
    slide.CalculateGradient(false);
}

ConceptArt::~ConceptArt() = default;

template <class F>
void ConceptArt::forEachImage(F f)
{
    for (Page& page : pages)
        for (auto& image : page)
            f(*image);
}

void ConceptArt::AcceptMessage(const Message& message)
{
    if (message.is("KeyPress")) {
        // Key data is the code in decimal text: 'r' is promoted to int, so this compares with
        // "114", not with "r".
        if (ShellWidgets::devMode() && message.getData() == std::to_string('r'))
            load();
    } else if (message.is("FirstTimeLoad")) {
        load();
    } else if (message.is("ShowArt")) {
        mode = ShowingArt;
    } else if (message.is("NotShowArt")) {
        mode = Idle;
    } else if (message.is("CA_Left")) {
        if (currentPage > 0 && mode == Idle)
            startSlide(currentPage - 1);
    } else if (message.is("CA_Right")) {
        if (currentPage + 1 < static_cast<int>(pages.size()) && mode == Idle)
            startSlide(currentPage + 1);
    }
}

void ConceptArt::load()
{
    frame.emplace();
    background = galleryTexture("#CA_Background");
    controlPanel = galleryTexture("#CA_ControlPanel");
    leftArrow = galleryTexture("#CA_Left");
    rightArrow = galleryTexture("#CA_Right");
    activeDot = galleryTexture("#CA_Active");
    std::size_t size = 0;
    const std::unique_ptr<char[]> bytes = Core::readWholeFile(kSettingsFile, &size);
    if (!bytes)
        logError("ConceptArt", std::string(kSettingsFile) + " is missing or unreadable; the gallery has no pages");
    // A missing file goes on as empty text, so a reload that fails still drops the old pages and
    // resets the mode.
    ReadSettings(bytes ? std::string(bytes.get(), size) : std::string());
}

void ConceptArt::ReadSettings(const std::string& text)
{
    pages.clear();
    mode = Idle;
    Xml::ReadOnlyDocument document;
    const rapidxml::xml_node<char>* root = document.parse(text, kSettingsFile) ? document.root() : nullptr;
    for (auto* list = root ? root->first_node("List") : nullptr; list; list = list->next_sibling("List")) {
        Page& page = pages.emplace_back();
        for (auto* image = list->first_node("Image"); image; image = image->next_sibling("Image"))
            page.push_back(std::make_unique<ConceptArtImage>(this, image));
    }
    if (pages.empty() && root)
        logError("ConceptArt", std::string(kSettingsFile) + " has no \"List\"; the gallery has no pages");
    currentPage = previousPage = 0;
    // With no pages this does nothing, because setPageState ignores an index out of range.
    setPageState(0, ConceptArtImage::Thumbnail, 0);
}

void ConceptArt::setPageState(int page, ConceptArtImage::State state, int offset)
{
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return;
    for (auto& image : pages[static_cast<std::size_t>(page)])
        image->setState(state, offset);
}

void ConceptArt::startSlide(int page)
{
    slideTime = 0.0f;
    // The direction is judged against the old currentPage, so this must precede its change below.
    // Going from page 1 to 3 gives SlidingUp and puts page 3 at +800; Draw then shifts by -s, so
    // at s = 800 page 3 stands at 0 and page 1 at -800.
    mode = page < currentPage ? SlidingDown : SlidingUp;
    setPageState(currentPage, ConceptArtImage::Sliding, 0);
    previousPage = currentPage;
    currentPage = page;
    setPageState(currentPage, ConceptArtImage::Sliding, mode == SlidingDown ? -kPageWidth : kPageWidth);
}

int ConceptArt::dotAt(const IPoint& point)
{
    if (point.x < 339 || point.x > 472 || point.y < 12 || point.y > 27)
        return -1;
    // Centres lie at x 348, 372, 396, 420 and 444, and a hit must be nearer than 8 pixels. Point
    // (377, 23) gives 25 + 4 = 29 for dot 1, a hit; (380, 21) gives exactly 64, a miss.
    for (int dot = 0; dot < kPageDots; ++dot) {
        const int dx = point.x - (348 + 24 * dot);
        const int dy = point.y - 21;
        if (dx * dx + dy * dy < 64)
            return dot;
    }
    return -1;
}

void ConceptArt::MouseMove(const IPoint& point)
{
    if (mode != ShowingArt)
        forEachImage([&](ConceptArtImage& image) { image.MouseMove(point); });
    if (dotAt(point) >= 0)
        ShellWidgets::cursorActive();
}

bool ConceptArt::MouseDown(const IPoint& point)
{
    // Images are told of the press in every mode and without its position; the point reaches them
    // only through MouseMove.
    forEachImage([](ConceptArtImage& image) { image.MouseDown(); });
    if (mode != Idle)
        return false;
    const int dot = dotAt(point);
    if (dot < 0 || dot == currentPage || dot >= static_cast<int>(pages.size()))
        return false;
    startSlide(dot);
    return true;
}

void ConceptArt::MouseUp(const IPoint&)
{
    forEachImage([](ConceptArtImage& image) { image.MouseUp(); });
}

void ConceptArt::Update(float dt)
{
    if (mode == SlidingDown || mode == SlidingUp) {
        slideTime += dt;
        if (slideTime >= 1.0f) {
            slideTime = 0.0f;
            // Both pages drop their slide offsets in the same step that ends Draw's shift,
            // otherwise the new page would jump aside by a page width.
            setPageState(currentPage, ConceptArtImage::Thumbnail, 0);
            setPageState(previousPage, ConceptArtImage::Hidden, 0);
            mode = Idle;
        }
    }
    forEachImage([dt](ConceptArtImage& image) { image.Update(dt); });
}

void ConceptArt::Draw()
{
    if (!frame) {
        if (!reportedUnloaded)
            logError("ConceptArt", "drawn before \"FirstTimeLoad\"; nothing is drawn until it comes");
        // Logs once, not on every frame.
        reportedUnloaded = true;
        return;
    }
    drawGalleryTexture(background, 0, 0);
    const bool sliding = mode == SlidingDown || mode == SlidingUp;
    if (sliding) {
        const float s = slide.getGlobalFrame(slideTime);
        Render::device->SetMatrixMode(1);
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(mode == SlidingUp ? -s : s, 0.0f, 0.0f));
    }
    forEachImage([](ConceptArtImage& image) { image.DrawThumbnail(); });
    if (sliding)
        Render::device->PopMatrix();
    drawGalleryTexture(leftArrow, 0, 0);
    drawGalleryTexture(rightArrow, 574, 0);
    // Drawn after the matrix is restored and after all the thumbnails, so a zoomed picture covers
    // them and the arrows, yet stays under the frame's panels.
    forEachImage([](ConceptArtImage& image) { image.DrawZoomed(); });
    frame->Draw([this] {
        drawGalleryTexture(controlPanel, 250, -1);
        drawGalleryTexture(activeDot, 338 + 24 * currentPage, 9);
    });
    if (ShellWidgets::devMode())
        DrawBonusMemoryLine("TextInPanel");
}
