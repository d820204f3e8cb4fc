/*
 * Reads model files into an ordered list of meshes and passes playback, transform and draw calls
 * on to them. The frame count of the first accepted mesh becomes the rule for later ones, across
 * several loads, until Clear; with that and a common frame rate the first mesh can answer for the
 * whole set. Transforms and rate are handed to the meshes held at the time of the call, so load
 * first and set them afterwards.
 */
#include "Shop/KeyFrameMeshSet.h"

#include "Core/Util/Log.h"
#include "Xml/ReadOnlyDocument.h"

#include <rapidxml.hpp>

namespace {

void reportModel(const std::string& file, const std::string& what)
{
    logError("KeyFrameMeshSet", "model " + file + ": " + what);
}

} // namespace

bool KeyFrameMeshSet::Load(const std::string& file)
{
    Xml::ReadOnlyDocument document;
    if (!document.load(file))
    {
        reportModel(file, document.errorText().empty() ? "cannot be read" : document.errorText());
        return false;
    }
    // The meshes copy what they need, so the document may go when this returns.
    return addMeshes(document, file);
}

bool KeyFrameMeshSet::LoadText(const std::string& text, const std::string& name)
{
    Xml::ReadOnlyDocument document;
    if (!document.parse(text, name))
    {
        reportModel(name, document.errorText());
        return false;
    }
    return addMeshes(document, name);
}

bool KeyFrameMeshSet::addMeshes(Xml::ReadOnlyDocument& document, const std::string& file)
{
    const rapidxml::xml_node<char>* root = document.root();
    if (!root)
    {
        reportModel(file, "no root element");
        return false;
    }
    // Becomes false at the first trouble but lets the loop go on, so one refused mesh does not
    // cost the others.
    bool sound = root->first_node("mesh") != nullptr;
    if (!sound)
        reportModel(file, "no mesh");
    for (const rapidxml::xml_node<char>* node = root->first_node("mesh"); node; node = node->next_sibling("mesh"))
    {
        auto mesh = std::make_unique<KeyFrameMesh>();
        if (!mesh->Load(node))
        {
            // A refused mesh still has its name and reason.
            reportModel(file, "mesh \"" + mesh->GetName() + "\" left out: " + mesh->LoadError());
            sound = false;
            continue;
        }
        // Only an accepted mesh gets here, so a refused first mesh does not set the count; the
        // next sound one does.
        if (frameCount < 0)
            frameCount = mesh->GetFrameCount();
        else if (mesh->GetFrameCount() != frameCount)
        {
            reportModel(file, "mesh \"" + mesh->GetName() + "\" has " + std::to_string(mesh->GetFrameCount())
                                  + " frames, not " + std::to_string(frameCount) + ": loading stopped");
            return false;
        }
        meshes.push_back(std::move(mesh));
    }
    return sound;
}

// The byte counter runs on: only ResetUploadedBytes zeroes it.
void KeyFrameMeshSet::Clear()
{
    meshes.clear();
    frameCount = -1;
    position = math::Vector3(0.0f, 0.0f, 0.0f);
    scale = math::Vector3(1.0f, 1.0f, 1.0f);
    rotation = math::Vector3(0.0f, 0.0f, 0.0f);
}

// The kept value serves the getter; a mesh loaded later starts with its own default until the next
// call.
void KeyFrameMeshSet::SetPosition(const math::Vector3& value)
{
    position = value;
    for (auto& mesh : meshes)
        mesh->translation = value;
}

void KeyFrameMeshSet::SetScale(const math::Vector3& value)
{
    scale = value;
    for (auto& mesh : meshes)
        mesh->scale = value;
}

void KeyFrameMeshSet::SetRotation(const math::Vector3& value)
{
    rotation = value;
    for (auto& mesh : meshes)
        mesh->rotation = value;
}

// The rate is not kept, so it must be set again after a further load.
void KeyFrameMeshSet::SetFrameRate(float fps)
{
    for (auto& mesh : meshes)
        mesh->SetFrameRate(fps);
}

void KeyFrameMeshSet::Play(bool reset)
{
    for (auto& mesh : meshes)
        mesh->Play(reset);
}

void KeyFrameMeshSet::Rewind()
{
    for (auto& mesh : meshes)
        mesh->Rewind();
}

void KeyFrameMeshSet::Update(float dt)
{
    for (auto& mesh : meshes)
        mesh->Update(dt);
}

void KeyFrameMeshSet::SetTimeFraction(float fraction)
{
    for (auto& mesh : meshes)
        mesh->SetTimeFraction(fraction);
}

void KeyFrameMeshSet::GoToFrame(int n)
{
    for (auto& mesh : meshes)
        mesh->GoToFrame(n);
}

// A mesh that is hidden or has neither picture nor target adds 0.
void KeyFrameMeshSet::Draw()
{
    for (auto& mesh : meshes)
        uploadedBytes += mesh->Draw();
}

int KeyFrameMeshSet::GetFrameCount() const
{
    return meshes.empty() ? 0 : meshes.front()->GetFrameCount();
}

float KeyFrameMeshSet::GetCurrentFrame() const
{
    return meshes.empty() ? 0.0f : float(meshes.front()->GetFrame());
}

// False for an empty set, so a caller waiting for the end must handle that case itself.
bool KeyFrameMeshSet::IsFinished() const
{
    return !meshes.empty() && meshes.front()->GetState() == KeyFrameMesh::FINISHED;
}

void KeyFrameMeshSet::SetVisible(const std::string& name, bool visible)
{
    for (auto& mesh : meshes)
        if (mesh->GetName() == name)
            mesh->SetVisible(visible);
}

KeyFrameMesh* KeyFrameMeshSet::Find(const std::string& name)
{
    for (auto& mesh : meshes)
        if (mesh->GetName() == name)
            return mesh.get();
    return nullptr;
}

bool KeyFrameMeshSet::SetTexture(const std::string& name, Render::Texture* texture)
{
    KeyFrameMesh* mesh = Find(name);
    if (mesh)
        mesh->SetTexture(texture);
    return mesh != nullptr;
}

// A holder set here takes precedence over the mesh's picture; null brings the picture back.
bool KeyFrameMeshSet::SetRenderTarget(const std::string& name, RenderTargetHolder* holder)
{
    KeyFrameMesh* mesh = Find(name);
    if (mesh)
        mesh->SetRenderTarget(holder);
    return mesh != nullptr;
}

Render::Texture* KeyFrameMeshSet::GetTexture(const std::string& name)
{
    KeyFrameMesh* mesh = Find(name);
    return mesh ? mesh->GetTexture() : nullptr;
}

int KeyFrameMeshSet::GetVertexBytesPerDraw() const
{
    int bytes = 0;
    for (const auto& mesh : meshes)
        bytes += mesh->VertexBytes();
    return bytes;
}
