// Resource description files: XML files whose "Resources" roots hold one section per kind of
// resource. Every item read ticks the loading screen once.
//
// Locking: each item is declared under the manager's lock and ticked outside it, so that the
// main thread's lookups wait for one item at most, and the loading screen's tick never runs while
// the manager is locked.
#include "Core/Resources/ResourceManagerImpl.h"

#include "Core/App/Application.h"
#include "Core/Util/Log.h"
#include "Core/Util/StringUtils.h"
#include "Render/Text/Font.h"
#include "Render/Text/FontDescription.h"
#include "Render/Images/PixelType.h"
#include "Render/Animations/Animation.h"
#include "Render/Animations/StreamingAnimation.h"
#include "Render/ModelAnimation.h"
#include "Render/ShaderProgram.h"
#include "Render/Sheet.h"
#include "Render/CubeTexture.h"
#include "Render/PartialTexture.h"
#include "Render/Texture.h"
#include "Render/VolumeTexture.h"
#include "Xml/Attributes.h"
#include "Xml/ReadOnlyDocument.h"

#include <cstdio>
#include <cstring>

namespace Core {

namespace {

using Node = rapidxml::xml_node<char>;

std::string nameOf(const Node* node)
{
    return std::string(node->name(), node->name_size());
}

// Presence is what counts: an attribute written with an empty value passes this test.
bool hasAttribute(const Node* node, const char* name)
{
    return node->first_attribute(name) != nullptr;
}

std::string stringAttribute(const Node* node, const char* name, const std::string& fallback)
{
    return Xml::getStringAttribute(node, name, fallback);
}

// True only for "true" or "1".
bool boolAttribute(const Node* node, const char* name, bool fallback)
{
    return Xml::getBoolAttribute(node, name, fallback);
}

// "%d" of the text (C locale); unparsable text gives 0.
int intAttribute(const Node* node, const char* name, int fallback)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    if (!attribute)
        return fallback;
    // The fallback stands for a missing attribute only. Text that starts with a number is read up
    // to its end, so "12px" gives 12, while "px" and an empty value give 0 and not the fallback.
    int value = 0;
    if (std::sscanf(attribute->value(), "%d", &value) != 1)
        return 0;
    return value;
}

float floatAttribute(const Node* node, const char* name, float fallback)
{
    return Xml::getFloatAttribute(node, name, fallback);
}

// Replaces (or adds) an attribute's value with text kept by the node's document.
void setAttribute(Node* node, const char* name, const std::string& value)
{
    // The new text has to live in the document's memory pool, so a node that belongs to no
    // document is left unchanged.
    rapidxml::xml_document<char>* document = node->document();
    if (!document)
        return;
    // The nodes store pointers, not copies, so the value is copied into the pool first. One byte
    // more than its size takes the terminator along, which readers of value() as a C string need;
    // the size given to the attribute leaves it out.
    char* text = document->allocate_string(value.c_str(), value.size() + 1);
    // A newly added attribute keeps the name pointer as well (size 0 means that its length is
    // measured), so the name must outlive the document, as a string literal does.
    if (rapidxml::xml_attribute<char>* attribute = node->first_attribute(name))
        attribute->value(text, value.size());
    else
        node->append_attribute(document->allocate_attribute(name, text, 0, value.size()));
}

// Turns the characters that would end a text or an attribute value into entities, so "a<b" becomes
// "a&lt;b". A single quote can stay as it is, because appendElementText puts attribute values in
// double quotes.
void appendEscaped(std::string& out, const char* text, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
    {
        switch (text[i])
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += text[i]; break;
        }
    }
}

// The element as XML text, children included, so that it outlives the parsed file.
void appendElementText(std::string& out, const Node* node)
{
    // Plain text and CDATA both come out as escaped text, so a CDATA section loses its wrapping
    // but keeps its characters.
    if (node->type() == rapidxml::node_data || node->type() == rapidxml::node_cdata)
    {
        appendEscaped(out, node->value(), node->value_size());
        return;
    }
    // Comments, declarations and other node kinds leave nothing in the output.
    if (node->type() != rapidxml::node_element)
        return;
    out += '<';
    out.append(node->name(), node->name_size());
    for (auto* attribute = node->first_attribute(); attribute; attribute = attribute->next_attribute())
    {
        out += ' ';
        out.append(attribute->name(), attribute->name_size());
        out += "=\"";
        appendEscaped(out, attribute->value(), attribute->value_size());
        out += '"';
    }
    // Text inside an element is written through its data child nodes; the element's own value is
    // not looked at. Without child nodes the short form is enough, as in <a x="1"/>.
    if (!node->first_node())
    {
        out += "/>";
        return;
    }
    out += '>';
    // Children are written in document order by recursion, so the call depth follows the nesting
    // of the element.
    for (const Node* child = node->first_node(); child; child = child->next_sibling())
        appendElementText(out, child);
    out += "</";
    out.append(node->name(), node->name_size());
    out += '>';
}

void tickLoadingScreen()
{
    // Descriptions can be read while there is no application object; the tick is then left out.
    if (application)
        application->OnLoadingStep();
}

void logMissingAttribute(const std::string& section, const char* attribute, const std::string& file)
{
    logError("LoadResource", "Item without \"" + std::string(attribute) + "\" in section \"" + section +
                                 "\" of " + file + ": skipped");
}

// The text must match exactly: "stream+cache" gives 3, but "cache+stream" gives 0, just like a
// missing or unknown mode.
int soundMode(const std::string& text)
{
    if (text == "stream")
        return 1;
    if (text == "cache")
        return 2;
    if (text == "stream+cache")
        return 3;
    return 0;
}

// The comparison is case-sensitive, so "music" gives 2 while "Music" falls through to 0.
int volumeMode(const std::string& text)
{
    if (text == "sound")
        return 1;
    if (text == "music")
        return 2;
    if (text == "ambience")
        return 3;
    return 0;
}

} // namespace

void ResourceManagerImpl::LoadResource(const std::string& path)
{
    // A missing file is skipped silently; a malformed one is logged by the reader and declares
    // nothing, since the whole file is parsed before any section is read.
    Xml::ReadOnlyDocument document;
    if (!document.load(path))
        return;
    // A file may hold several roots, and their sections are read in file order. The nodes belong
    // to the local document and die with it on return, so whatever has to stay longer must be
    // copied while reading.
    for (Element* root = document.document().first_node(); root; root = root->next_sibling())
    {
        // Nodes beside the roots, such as comments, and elements with another name are passed over
        // without a message.
        if (root->type() != rapidxml::node_element || nameOf(root) != "Resources")
            continue;
        for (Element* section = root->first_node(); section; section = section->next_sibling())
            if (section->type() == rapidxml::node_element)
                readSection(section, path);
    }
}

void ResourceManagerImpl::readSection(Element* section, const std::string& file)
{
    // The section name is matched exactly. An unknown one costs a log line and nothing more: the
    // caller goes on with the next section.
    const std::string name = nameOf(section);
    if (name == "Fonts")
        readFonts(section, file);
    else if (name == "Sheets")
        readSheets(section, file);
    else if (name == "Textures")
        readTextures(section, file);
    else if (name == "Textures2D")
        readTextures2D(section, file);
    else if (name == "Textures3D")
        readTextures3D(section, file);
    else if (name == "TexturesCube")
        readTexturesCube(section, file);
    else if (name == "Animations")
        readAnimations(section, file);
    else if (name == "StreamingAnimations")
        readStreamingAnimations(section, file);
    else if (name == "ModelAnimations")
        readModelAnimations(section, file);
    else if (name == "Shaders")
        readShaders(section, file);
    else if (name == "Sounds")
        readSounds(section, file);
    else
        Log::instance().write("Unknown resource: " + name);
}

// --- Fonts ---------------------------------------------------------------------------------------

void ResourceManagerImpl::readFonts(Element* section, const std::string& file)
{
    // A font without a name declares nothing and writes no log line, but it still counts as a
    // tick.
    for (Element* item = section->first_node("font"); item; item = item->next_sibling("font"))
    {
        if (hasAttribute(item, "name"))
        {
            Lock guard(lock);
            const std::string name = stringAttribute(item, "name", "");
            // An alias needs nothing but its name and target; the other attributes of such an item
            // are not read.
            if (hasAttribute(item, "aliasOf"))
                Render::AliasFont(name, stringAttribute(item, "aliasOf", ""));
            else
            {
                // Without a path the name decides: the font "title" is loaded from "font/title".
                const std::string path = stringAttribute(item, "path", "font/" + name);
                const float scale = floatAttribute(item, "scale", 1.0f);
                const int track = intAttribute(item, "track", 0);
                const int spaceSize = intAttribute(item, "spaceSize", -1);
                const bool upload = boolAttribute(item, "upload", true);
                const float spaceCoeff = floatAttribute(item, "spaceCoeff", 0.0f);
                const auto* pixelTypeAttribute = item->first_attribute("pixelType");
                const int pixelType = pixelTypeAttribute ? Render::ParsePixelType(pixelTypeAttribute->value()) : 0;

                Render::FontDescription description;
                description.name = name;
                // Load comes before the assignments below, so the item's track, coefficient and
                // scale stand whatever Load puts in those fields.
                description.Load(path, upload, pixelType);
                description.track = track;
                // The default of -1 means that no width was given. Zero and negative values leave
                // the width as it is after Load, so a space cannot be set to zero width here.
                if (spaceSize > 0)
                    description.spaceWidth = spaceSize;
                description.spaceCoeff = spaceCoeff;
                description.scale = scale;
                Render::LoadFont(description);
            }
        }
        tickLoadingScreen();
    }
}

// --- Sheets --------------------------------------------------------------------------------------

void ResourceManagerImpl::readSheets(Element* section, const std::string& file)
{
    const std::string sectionGroup = stringAttribute(section, "group", "Common");
    for (Element* item = section->first_node("sheet"); item; item = item->next_sibling("sheet"))
    {
        // The conditional names the attribute that is missing: with a path present it must be
        // "xml". When both are missing, only "path" is reported.
        if (!hasAttribute(item, "path") || !hasAttribute(item, "xml"))
            logMissingAttribute("Sheets", hasAttribute(item, "path") ? "xml" : "path", file);
        else
        {
            Lock guard(lock);
            // The sheet is created with the section's group, while the list it enters is chosen by
            // the item's own "group" attribute, which falls back to the section's. When no sheet
            // comes back, nothing is listed.
            if (Render::Sheet* sheet = Render::Sheet::Create(item, sectionGroup))
                sheetsByGroup[stringAttribute(item, "group", sectionGroup)].push_back(sheet);
        }
        tickLoadingScreen();
    }
}

// --- 2-D textures --------------------------------------------------------------------------------

void ResourceManagerImpl::readTextures(Element* section, const std::string& file)
{
    // The two kinds of 2-D section share one reader. They differ in the item name and in whether
    // an item may change the hit mask settings of a sheet frame.
    readTextureItems(section, file, "texture", false);
}

void ResourceManagerImpl::readTextures2D(Element* section, const std::string& file)
{
    readTextureItems(section, file, "texture2D", true);
}

void ResourceManagerImpl::readTextureItems(Element* section, const std::string& file, const char* itemName,
                                           bool frameAlphaLimit)
{
    // The section's attributes are defaults for its items: group and upload can be overridden on
    // each item, whereas the base path is put in front of every item path.
    const std::string sectionName = nameOf(section);
    const std::string sectionGroup = stringAttribute(section, "group", "Common");
    const bool sectionUpload = boolAttribute(section, "upload", true);
    const std::string basePath = stringAttribute(section, "basePath", "");

    for (Element* item = section->first_node(itemName); item; item = item->next_sibling(itemName))
    {
        if (!hasAttribute(item, "id"))
        {
            logMissingAttribute(sectionName, "id", file);
            tickLoadingScreen();
            continue;
        }
        // The id and an alias target go through the same withoutHash call, so both are stored in
        // the same form.
        const std::string id = withoutHash(stringAttribute(item, "id", ""));
        // Tested before the path, since an alias has no need of one.
        if (hasAttribute(item, "aliasOf"))
        {
            // An alias declares nothing else and does not tick; an id aliased before keeps its target.
            Lock guard(lock);
            aliases.emplace(id, withoutHash(stringAttribute(item, "aliasOf", "")));
            continue;
        }
        if (!hasAttribute(item, "path"))
        {
            logMissingAttribute(sectionName, "path", file);
            tickLoadingScreen();
            continue;
        }
        // A plain concatenation that adds no separator: "gfx/" and "hero.png" give "gfx/hero.png",
        // but "gfx" and "hero.png" give "gfxhero.png".
        const std::string path = basePath + stringAttribute(item, "path", "");
        setAttribute(item, "path", path);  // the factory reads the joined path
        const std::string group = stringAttribute(item, "group", sectionGroup);
        const bool upload = boolAttribute(item, "upload", sectionUpload);
        {
            // This block ends before the tick below, which releases the lock in time.
            Lock guard(lock);
            // The picture may already exist as a frame of a sheet. The frame is looked up by the
            // joined path without its extension, so "gfx/hero.png" is searched as the normalized
            // "gfx/hero". A frame that is found is declared as the texture itself, and the factory
            // creates one only when the search fails.
            Render::Texture* texture = findSheetFrameLocked(normalizePath(removeExtension(path)), group);
            if (texture)
            {
                texture->path = path;
                if (frameAlphaLimit)
                {
                    // The mere presence of "alphaLimit" turns the hit mask on: alphaLimit="128"
                    // gives a mask with limit 128. An item without it turns the mask off and puts
                    // the limit back to 1, even when the frame had other settings.
                    texture->hitMaskEnabled = hasAttribute(item, "alphaLimit");
                    texture->alphaLimit = texture->hitMaskEnabled ? intAttribute(item, "alphaLimit", 1) : 1;
                }
            }
            else
                texture = currentResourceFactory().CreateTexture(item);
            // When the factory returns nothing, the id stays undeclared by this item, and the loop
            // ticks and goes on.
            if (texture)
            {
                texture->id = id;
                texture->group = group;
                // Every declared item sets its group's count back to zero, also when the group was
                // counted up before.
                textures.counter(group) = 0;
                declareTexture(id, texture, path, group);
                // The upload goes by id, so the texture has to be declared first. Here the
                // "upload" attributes decide, not the group's count as in addAndUploadWhenCounted.
                if (upload)
                    textures.upload(id);
            }
        }
        tickLoadingScreen();
    }
}

// --- Volume and cube textures --------------------------------------------------------------------

// Volume and cube sections read alike: each item needs "id" and "path" (joined to the section's
// "basePath"), and is declared, its group counter reset and, when asked, uploaded.
template <class T, class Create>
void ResourceManagerImpl::readOwnedTextureItems(Element* section, const std::string& file, const char* itemName,
                                                ResourceTable<T>& table, Create create)
{
    // Section values serve as defaults in the same way as for 2-D textures, but there are no
    // aliases and no search among sheet frames: each complete item goes to the create function.
    const std::string sectionName = nameOf(section);
    const bool sectionUpload = boolAttribute(section, "upload", true);
    const std::string sectionGroup = stringAttribute(section, "group", "Common");
    const std::string basePath = stringAttribute(section, "basePath", "");
    for (Element* item = section->first_node(itemName); item; item = item->next_sibling(itemName))
    {
        // With both attributes missing, "id" is the one reported.
        if (!hasAttribute(item, "id") || !hasAttribute(item, "path"))
            logMissingAttribute(sectionName, hasAttribute(item, "id") ? "path" : "id", file);
        else
        {
            // The id is taken as written, without the withoutHash step of the 2-D textures.
            const std::string id = stringAttribute(item, "id", "");
            const std::string path = basePath + stringAttribute(item, "path", "");
            // Must come before create(item), which is handed nothing but the element and so finds
            // the joined path only there.
            setAttribute(item, "path", path);
            const std::string group = stringAttribute(item, "group", sectionGroup);
            Lock guard(lock);
            // The lock is held from here to the end of the block, over creation, declaration and
            // upload, so another thread that takes it cannot see a half-declared texture.
            if (T* texture = create(item))
            {
                texture->id = id;
                texture->group = group;
                table.counter(group) = 0;
                declareOwned(table, id, texture, path, group);
                // The table finds the texture by its id, so this has to follow the declaration.
                if (boolAttribute(item, "upload", sectionUpload))
                    table.upload(id);
            }
        }
        tickLoadingScreen();
    }
}

void ResourceManagerImpl::readTextures3D(Element* section, const std::string& file)
{
    // The factory is asked for again with every item, so the one installed at that moment does the
    // work.
    readOwnedTextureItems(section, file, "texture3D", volumeTextures,
                          [](Element* item) { return currentResourceFactory().CreateVolumeTexture(item); });
}

void ResourceManagerImpl::readTexturesCube(Element* section, const std::string& file)
{
    readOwnedTextureItems(section, file, "textureCube", cubeTextures,
                          [](Element* item) { return currentResourceFactory().CreateCubeTexture(item); });
}

// --- Animations, shaders -------------------------------------------------------------------------

namespace {

// Kinds that go on the device: uploaded as soon as declared while their group is counted up, and
// always in the "Common" group.
// False when the id was taken: the first declaration stays and the caller frees the later object.
template <class T>
bool addAndUploadWhenCounted(ResourceTable<T>& table, const std::string& id, T* resource, const std::string& path,
                             const std::string& group)
{
    if (!table.add(id, resource, path, group))
        return false;
    // A group with a count of 1 is in use already, so a resource declared late for it goes up at
    // once. With a count of 0 it stays off the device for now, unless the group is "Common".
    if (table.counter(group) > 0 || group == "Common")
        table.upload(id);
    return true;
}

} // namespace

void ResourceManagerImpl::storeDescription(const std::string& section, Element* item, const std::string& id,
                                           const std::string& group)
{
    // Called with the manager's lock held. Descriptions are kept per section name and then per id,
    // so the same id under "Animations" and "Shaders" gives two separate entries.
    StoredDescription description;
    description.id = id;
    description.group = group;
    appendElementText(description.element, item);
    // The first declaration of an id stays, as in the tables.
    storedDescriptions[section].emplace(id, std::move(description));
}

void ResourceManagerImpl::readDescribedItems(Element* section, const std::string& file, const char* itemName,
                                             const DeclareDescribedItem& declareItem)
{
    // Common loop of the animation and shader sections: it checks the id, works out the group,
    // keeps the element's text and leaves the creation to the function passed in.
    const std::string sectionName = nameOf(section);
    const std::string sectionGroup = stringAttribute(section, "group", "Common");
    for (Element* item = section->first_node(itemName); item; item = item->next_sibling(itemName))
    {
        // With a null item name the search returns every kind of child node, comments and text
        // included. Those are no items, so they are skipped without a log line or a tick.
        if (item->type() != rapidxml::node_element)
            continue;
        if (!hasAttribute(item, "id"))
            logMissingAttribute(sectionName, "id", file);
        else
        {
            const std::string id = stringAttribute(item, "id", "");
            const std::string group = stringAttribute(item, "group", sectionGroup);
            Lock guard(lock);
            // Stored before the resource is created, so the description is there even when the
            // factory then returns nothing.
            storeDescription(sectionName, item, id, group);
            // Runs under the lock taken above, so the function passed in must not tick the loading
            // screen.
            declareItem(item, id, group);
        }
        tickLoadingScreen();
    }
}

void ResourceManagerImpl::readAnimations(Element* section, const std::string& file)
{
    // Plain animations are entered in their table without any upload, whatever the count of their
    // group. They have no path of their own here and are entered with "None".
    readDescribedItems(section, file, "animation", [this](Element* item, const std::string& id, const std::string& group) {
        // The first declaration of an id stays; a later one is freed at once.
        if (Render::Animation* animation = currentResourceFactory().CreateAnimation(item))
            if (!animations.add(id, animation, "None", group))
                delete animation;
    });
}

void ResourceManagerImpl::readStreamingAnimations(Element* section, const std::string& file)
{
    readDescribedItems(section, file, "animation", [this](Element* item, const std::string& id, const std::string& group) {
        // Declared under the animation's own path, which its "path" attribute names.
        if (Render::StreamingAnimation* animation = currentResourceFactory().CreateStreamingAnimation(item))
            if (!addAndUploadWhenCounted(streamingAnimations, id, animation, stringAttribute(item, "path", ""), group))
                delete animation;
    });
}

void ResourceManagerImpl::readModelAnimations(Element* section, const std::string& file)
{
    // Differs from the streaming animations in the path alone, which is "None". An object whose id
    // was taken never entered the table, so deleting it leaves no pointer behind there.
    readDescribedItems(section, file, "animation", [this](Element* item, const std::string& id, const std::string& group) {
        if (Render::ModelAnimation* animation = currentResourceFactory().CreateModelAnimation(item))
            if (!addAndUploadWhenCounted(modelAnimations, id, animation, "None", group))
                delete animation;
    });
}

void ResourceManagerImpl::readShaders(Element* section, const std::string& file)
{
    // Every child element is a shader, whatever its name.
    readDescribedItems(section, file, nullptr, [this](Element* item, const std::string& id, const std::string& group) {
        if (Render::ShaderProgram* shader = currentResourceFactory().CreateShader(item))
            if (!addAndUploadWhenCounted(shaders, id, shader, "None", group))
                delete shader; // a second description of a known id: the first one stays
    });
}

// --- Sounds --------------------------------------------------------------------------------------

void ResourceManagerImpl::readSounds(Element* section, const std::string& file)
{
    // Sounds without a group get an empty group name, not "Common" as in the other sections.
    const std::string sectionGroup = stringAttribute(section, "group", "");
    for (Element* item = section->first_node("sample"); item; item = item->next_sibling("sample"))
    {
        // No attribute is required: a missing one gets its default and nothing is logged, so even
        // an item without an id is passed on.
        SoundSampleDescription sample;
        sample.id = stringAttribute(item, "id", "");
        sample.path = stringAttribute(item, "path", "");
        sample.mix = intAttribute(item, "mix", 2);
        sample.volumeFactor = floatAttribute(item, "volumeFactor", 1.0f);
        sample.pan = floatAttribute(item, "pan", 0.0f);
        sample.mode = soundMode(stringAttribute(item, "mode", ""));
        sample.group = stringAttribute(item, "group", sectionGroup);
        sample.volumeMode = volumeMode(stringAttribute(item, "volumeMode", ""));
        sample.pausable = boolAttribute(item, "pausable", true);
        // Filled under the lock and called after it. Being a copy, it stays callable even if the
        // hook is replaced in between.
        std::function<void(const SoundSampleDescription&)> addSample;
        {
            Lock guard(lock);
            // Every item is appended, so an id that occurs twice has two entries. The list is
            // filled whether or not a hook is set.
            samples.push_back(sample);
            addSample = soundHooks.addSample;
        }
        // The sound manager takes locks of its own: not under the manager's.
        if (addSample)
            addSample(sample);
        tickLoadingScreen();
    }
}

} // namespace Core
