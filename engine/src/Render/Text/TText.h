#pragma once
// The text object of the engine: every caption, label and text resource. Built from a source
// string with markup (Render/TextMarkup.h), laid out into lines of words, wrapped at the style's
// width and optionally justified, and drawn as a block aligned to a point. A text that shows game
// variables registers with the text directory (the resource manager) and is laid out again when
// a variable changes.
#include <map>
#include <string>
#include <vector>

#include "Render/Text/TElement.h"
#include "Render/Text/TLine.h"

class TiXmlElement;
class TText;

// The owner of the text resources, as texts see it: texts by id for "%id%" markers, and the list
// of texts to refresh when a game variable changes. The resource manager installs itself here and
// then calls TText::Update and TText::setVariable on the registered texts.
class TextDirectory
{
public:
    virtual ~TextDirectory() = default;
    // The text of the id; an unknown id is reported by the directory and gives its empty text.
    virtual TText* getText(const std::string& id) = 0;
    virtual void registerText(TText* text) = 0;
    virtual void unregisterText(TText* text) = 0;

    // The directory of the process; null uninstalls. Main thread only.
    static void install(TextDirectory* directory);
    static TextDirectory* installed();
    // getText of the installed directory; without one, logs "Not found text: <id>" and gives null.
    static TText* findText(const std::string& id);
};

class TText : public TElement
{
public:
    // Empty: default style, no lines, empty source.
    TText();
    // Style = base (defaults when null) with the attributes applied; the text, trimmed, is laid
    // out at once.
    TText(const std::string& text, const std::string& attributes, const TextStyle* base);
    // A text element: the style from its attributes, the text from its child "line" elements
    // (each with its own style) or else from its text.
    explicit TText(const TiXmlElement* element);
    // Copies keep their own registration; see the .cpp for what is copied.
    TText(const TText& other);
    TText& operator=(const TText& other);
    ~TText() override;

    // The block with (x, y) at its top, bottom or middle (valign) and each line aligned to x.
    void Draw(float x, float y) override;
    // Every line's and the text's own style; laid out again.
    void ReplaceStyle(const TextStyle& from, const TextStyle& to) override;
    const TextStyle& getStyle() const override { return style; }
    // The widest line and the lines' heights summed (laid out first when dirty).
    IPoint getSize() override;
    // A text showing variables forgets their values and is laid out again on its next use.
    void Update() override;

    // New source (not trimmed), laid out at once.
    void setText(const std::string& text);
    // A new value for "#name#": used by a text being laid out, or one that showed the variable.
    void setVariable(const std::string& name, const std::string& value);
    // Lays the source out again when dirty.
    void Rebuild();
    // The lines' texts (markers replaced, markup gone) joined with "\n".
    std::string getText();
    // Registers with the text directory, once.
    void registerForUpdates();

    const std::string& getSource() const { return source; }
    bool usesGameVariables() const { return usesVariables; }
    bool isDirty() const { return dirty; }
    // The lines as last laid out.
    const std::vector<TLine>& getLines() const { return lines; }

private:
    void layOut();
    void addLine(const std::string& line, const std::string& attributes, const TextStyle* base);
    void justify();

    std::vector<TLine> lines;
    std::string source;
    std::map<std::string, std::string> localVars;
    bool usesVariables = false;
    bool dirty = false;
    bool registered = false;
};
