// Skinned meshes: one 5,000-vertex mesh (a 50 × 100 grid along x) on a chain of 60 bones, each
// vertex blended between the two bones nearest to it, drawn on an 800 × 600 offscreen window:
//  - "Moving": every bone turns a little every frame, so every frame skins anew;
//  - "Still": nothing moves, which costs the CPU path one matrix product and comparison per bone
//    and the device path the same bone upload as ever.
// The argument chooses the path: 0 software (CPU blending into a plain vertex buffer), 1 device
// (the "SkinningDefault" program blends four bones a vertex).
//
// Every iteration draws the frame twice on the same context: through the engine, and as a bare-GL
// floor (the same 5,000 vertices, already in place, in one static buffer drawn with the same
// indices by a program that only transforms them). Counters: the median engine and floor frame in
// milliseconds and their ratio. Each frame ends with a one-pixel read-back, so the GPU's
// (llvmpipe's) work is inside the frame.
#include "Platform/NativeWindow.h"
#include "Render/GL/RenderDeviceImpl.h"
#include "SceneGraph/GPUSkinnedMesh.h"
#include "SceneGraph/MeshNode.h"
#include "SceneGraph/ModelNode.h"
#include "SceneGraph/SoftwareSkinnedMesh.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kColumns = 100;   // along x
constexpr int kRows = 50;
constexpr int kBones = 60;
constexpr float kLength = 12.0f;
constexpr float kBoneLength = kLength / kBones;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

struct Scene
{
    std::shared_ptr<SceneGraph::ModelNode> model;
    std::shared_ptr<SceneGraph::SkinnedMesh> mesh;
    std::vector<std::shared_ptr<SceneGraph::SceneNode>> joints;
    std::vector<float> restPositions;   // the floor's vertices
    std::vector<uint16_t> indices;

    explicit Scene(bool gpu)
    {
        model = std::make_shared<SceneGraph::ModelNode>("bench");
        std::shared_ptr<SceneGraph::SceneNode> parent = model;
        for (int b = 0; b < kBones; ++b)
        {
            auto joint = std::make_shared<SceneGraph::SceneNode>("bone" + std::to_string(b), parent);
            joint->setBaseTransform(math::Matrix4::translation(b == 0 ? 0.0f : kBoneLength, 0, 0));
            if (b == 0)
                model->addRootNode(joint);
            else
                parent->addChild(joint);
            joints.push_back(joint);
            parent = joint;
        }
        auto data = std::make_shared<SceneGraph::MeshData>(kColumns * kRows, (kColumns - 1) * (kRows - 1) * 6);
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r)
            {
                const float x = kLength * float(c) / float(kColumns - 1), y = float(r) / float(kRows - 1) - 0.5f;
                data->addVertex(math::Vector3(x, y, 0), math::Vector3(0, 0, -1), 0, 0);
                restPositions.insert(restPositions.end(), {x, y, 0.0f});
            }
        for (int c = 0; c + 1 < kColumns; ++c)
            for (int r = 0; r + 1 < kRows; ++r)
            {
                const int a = c * kRows + r, b = a + kRows;
                for (int i : {a, b, a + 1, a + 1, b, b + 1})
                {
                    data->addIndex(i);
                    indices.push_back(uint16_t(i));
                }
            }
        const int faces = int(indices.size() / 3);
        if (gpu)
            mesh = SceneGraph::GPUSkinnedMesh::create(kColumns * kRows, faces);
        else
            mesh = SceneGraph::SoftwareSkinnedMesh::create(kColumns * kRows, faces);
        // Each vertex between the two bones around it, weighted by distance.
        std::vector<std::shared_ptr<SceneGraph::BoneContent>> bones;
        for (int b = 0; b < kBones; ++b)
        {
            bones.push_back(std::make_shared<SceneGraph::BoneContent>(
                joints[std::size_t(b)], math::Matrix4::translation(-kBoneLength * float(b), 0, 0)));
            mesh->addBone(bones.back());
        }
        for (int v = 0; v < kColumns * kRows; ++v)
        {
            const float at = data->getVertices()[std::size_t(v)].position.x / kBoneLength;
            const int first = std::clamp(int(at), 0, kBones - 1);
            const int second = std::min(first + 1, kBones - 1);
            const float t = std::clamp(at - float(first), 0.0f, 1.0f);
            bones[std::size_t(first)]->addWeight(v, first == second ? 1.0f : 1.0f - t);
            if (second != first)
                bones[std::size_t(second)]->addWeight(v, t);
        }
        mesh->setMeshData(data);
        mesh->upload();
        auto node = std::make_shared<SceneGraph::MeshNode>("skin", model);
        node->addMesh(mesh);
        model->addRootNode(node);
        model->registerMeshNodes(node);
        model->rebuildIndex();
        model->setBaseTransform(math::Matrix4::scaling(60, 60, 60) * math::Matrix4::translation(40, 300, 0));
    }

    void pose(float phase)
    {
        for (std::size_t b = 1; b < joints.size(); ++b)
            joints[b]->setBaseTransform(math::Matrix4::rotationZ(0.02f * std::sin(phase + float(b) * 0.3f)) *
                                        math::Matrix4::translation(kBoneLength, 0, 0));
    }
};

// The least any skinned draw costs: the vertices already in place, one static buffer, one draw.
class Floor
{
public:
    bool create(const std::vector<float>& positions, const std::vector<uint16_t>& indices)
    {
        const char* vertex = "#version 330 core\nlayout(location = 0) in vec3 aPosition;\nuniform mat4 uViewProj;\n"
                             "void main() { gl_Position = uViewProj * vec4(aPosition * 60.0 + vec3(40.0, 300.0, 0.0), 1.0); }\n";
        const char* fragment = "#version 330 core\nout vec4 fragColour;\nvoid main() { fragColour = vec4(1.0); }\n";
        program = glCreateProgram();
        for (auto [kind, source] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}})
        {
            const GLuint shader = glCreateShader(kind);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        viewProj = glGetUniformLocation(program, "uViewProj");
        glGenVertexArrays(1, &array);
        glBindVertexArray(array);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        count = GLsizei(indices.size());
        glBindVertexArray(0);
        return ok == GL_TRUE;
    }
    void draw(const math::Matrix4& viewProjection)
    {
        glUseProgram(program);
        glUniformMatrix4fv(viewProj, 1, GL_FALSE, viewProjection.m);
        glBindVertexArray(array);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_SHORT, nullptr);
        glBindVertexArray(0);
        glUseProgram(0);
    }
    void destroy()
    {
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &array);
        glDeleteProgram(program);
    }

private:
    GLuint program = 0, array = 0, buffers[2] = {0, 0};
    GLint viewProj = -1;
    GLsizei count = 0;
};

void skinningFrames(benchmark::State& state, bool moving)
{
    const bool gpu = state.range(0) == 1;
    Render::setLogicalScreenSize(800, 600);
    Platform::NativeWindow window("skinning bench", 800, 600, false);
    Render::RenderDeviceImpl device;
    if (!window.isValid() || !device.InitOnNativeWindow(window, true, 800, 600))
    {
        state.SkipWithError("no OpenGL 3.3 device");
        return;
    }
    Render::RenderDeviceInterface* saved = Render::device;
    Render::device = &device;
    {
        Scene scene(gpu);
        Floor floor;
        floor.create(scene.restPositions, scene.indices);
        std::vector<double> engineMs, floorMs;
        float phase = 0.0f;
        auto frame = [&](bool timed) {
            using Clock = std::chrono::steady_clock;
            const auto start = Clock::now();
            device.ResetViewportToDevice();
            device.BeginFrame();
            device.SetFullViewport();
            device.Begin2D();
            device.SetCulling(false);
            if (moving)
                scene.pose(phase += 0.05f);
            scene.model->update(1.0f / 60.0f);
            for (const auto& entry : scene.model->getMeshNodes())
                entry.second->draw();
            const math::Matrix4 viewProjection = device.GetViewProjMatrix();
            device.End2D();
            device.ReadPixels(400, 300, 1, 1);
            const auto middle = Clock::now();
            floor.draw(viewProjection);
            device.ReadPixels(400, 300, 1, 1);
            const auto end = Clock::now();
            device.EndFrame();
            if (timed)
            {
                engineMs.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
                floorMs.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
            }
        };
        for (int warm = 0; warm < 5; ++warm)
            frame(false);
        for (auto _ : state)
            frame(true);
        const double engine = median(engineMs), bare = median(floorMs);
        state.counters["engine_ms"] = engine;
        state.counters["floor_ms"] = bare;
        state.counters["ratio"] = bare > 0.0 ? engine / bare : 0.0;
        if (auto* software = dynamic_cast<SceneGraph::SoftwareSkinnedMesh*>(scene.mesh.get()))
            state.counters["rewrites"] = double(software->getWriteCount());
        floor.destroy();
    }
    Render::device = saved;
    device.Release();
}

void BM_SkinningMoving(benchmark::State& state) { skinningFrames(state, true); }
void BM_SkinningStill(benchmark::State& state) { skinningFrames(state, false); }

BENCHMARK(BM_SkinningMoving)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_SkinningStill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
