#pragma once
// Where scene objects get their pictures: the resource manager's textures, asked with bilinear
// filtering forced, a leading "#" ignored. An id that no resource description declares is loaded
// as a file path only when it stays inside the data folders: an absolute path, a drive or a ".."
// part is refused (logged) and gives no picture. Tests install a source of their own.
#include <string>

namespace Render {
class Texture;
}

class SceneTextureSource
{
public:
    virtual ~SceneTextureSource() = default;
    // The texture of the id (the "#" already removed), or null.
    virtual Render::Texture* getTexture(const std::string& id) = 0;
};

// The picture of the id ("#" allowed in front), or null when there is none to be had.
Render::Texture* getSceneTexture(const std::string& id);

// Null puts the resource manager back.
void setSceneTextureSource(SceneTextureSource* source);

// True for a relative path without ".." parts, drive letters or control characters.
bool isDataRelativePath(const std::string& path);
