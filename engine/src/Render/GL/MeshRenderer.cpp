/*
 * Draws meshes from vertex and index buffers with two programs built from one pair of sources, one
 * for plain vertices and one for vertices blended by bones. draw() builds the programs on first
 * use, has bindGeometry upload and describe the buffers, sends the uniforms and issues the call.
 * Bone rows, lights and the material are kept in the renderer between draws, so they have to be
 * set before the draw that needs them. Buffers may die without a GL context: their names wait in a
 * shared graveyard until the renderer deletes them, and replacing that graveyard is how buffers
 * from an earlier context are recognised.
 */
#include "Render/GL/MeshRenderer.h"

#include "Core/Util/Log.h"
#include "Render/GL/FixedFunctionProgram.h"   // unpackColour
#include "Render/GL/GlslProgramBuild.h"
#include "Render/GL/ProgramSource.h"
#include "Render/RenderDeviceInterface.h"   // meshPrimitiveCount

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace Render {

namespace {

// Tied to the vertex shader by hand: 83 bones of 3 rows make the 249 of mBonesArray, and the
// shader holds bone indices to 82. Change all three together.
constexpr int MAX_BONES = 83;

// Has no #version line and is not valid GLSL as it stands: buildProgram puts the header in front
// and replaces FOG_FUNCTION. It is compiled twice, with and without SKINNED. The input locations 0
// to 4 have to match those describeVertices uses when content is false. In the skinned branch a
// bone's three rows are dotted with the rest position: rows (1,0,0,5), (0,1,0,0), (0,0,1,0) with
// weight 1 move a vertex 5 along x. The lighting loop runs to uLightCount, so array entries past
// it are not read.
const char* const vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aWeights;
layout(location = 4) in vec4 aBoneIndices;
uniform mat4 uViewProj;
uniform mat4 uView;
#ifdef SKINNED
// Three rows a bone: the first three columns of its matrix, world transform included.
uniform vec4 mBonesArray[249];
// 1: three weights, the fourth is what they leave of 1; 2: four weights, v stored flipped.
uniform int uBlendMode;
#else
uniform mat4 uWorld;
#endif
uniform int uLighting;
uniform vec3 uEye;                  // the viewer, in world space
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatSpecular;
uniform vec4 uMatEmissive;
uniform float uMatPower;
uniform int uLightCount;
uniform int uLightType[8];          // 0 point, 1 spot, 2 directional
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAttenuation[8];  // range, constant, linear, quadratic
uniform vec4 uLightSpot[8];         // cos(inner / 2), cos(outer / 2), falloff
uniform int uFogMode;               // 0 none, 1 exp, 2 exp2, 3 linear
uniform int uFogPerVertex;
uniform vec4 uFog;                  // start, end, density, w-depth
out vec4 vDiffuse;
out vec3 vSpecular;
out vec2 vUV;
out float vFogFactor;

FOG_FUNCTION

// Adds light i's share at a vertex: ambient and diffuse to diffuse, the highlight to specular.
void light(int i, vec3 position, vec3 normal, vec3 toEye, inout vec3 diffuse, inout vec3 specular)
{
    vec3 toLight;
    float attenuation = 1.0;
    if (uLightType[i] == 2)
        toLight = normalize(-uLightDirection[i]);
    else
    {
        vec3 offset = uLightPosition[i] - position;
        float d = length(offset);
        if (d > uLightAttenuation[i].x)
            return;
        toLight = d > 0.0 ? offset / d : vec3(0.0, 0.0, 1.0);
        vec4 a = uLightAttenuation[i];
        float divisor = a.y + a.z * d + a.w * d * d;
        attenuation = divisor > 0.0 ? 1.0 / divisor : 1.0;
        if (uLightType[i] == 1)
        {
            float rho = dot(normalize(-uLightDirection[i]), toLight);
            vec4 s = uLightSpot[i];
            if (rho <= s.y)
                attenuation = 0.0;
            else if (rho < s.x)
                attenuation *= pow((rho - s.y) / max(s.x - s.y, 1e-6), s.z);
        }
    }
    float nDotL = dot(normal, toLight);
    diffuse += attenuation * (uLightAmbient[i].rgb * uMatAmbient.rgb +
                              uLightDiffuse[i].rgb * uMatDiffuse.rgb * max(nDotL, 0.0));
    if (nDotL <= 0.0)
        return;   // a face turned from the light catches no highlight
    float nDotH = dot(normal, normalize(toLight + toEye));
    if (nDotH > 0.0)
        specular += attenuation * uLightSpecular[i].rgb * uMatSpecular.rgb *
                    (uMatPower > 0.0 ? pow(nDotH, uMatPower) : 1.0);
}

void main()
{
    // Model files give v from the top of the picture; textures are stored bottom row first.
    vec2 uv = vec2(aUV.x, 1.0 - aUV.y);
    vec3 position;
    vec3 normal;
#ifdef SKINNED
    vec4 weights = aWeights;
    if (uBlendMode == 1)
        weights.w = 1.0 - weights.x - weights.y - weights.z;
    else
        uv.y = aUV.y;
    vec4 rest = vec4(aPosition, 1.0);
    position = vec3(0.0);
    normal = vec3(0.0);
    float used = 0.0;
    for (int i = 0; i < 4; ++i)
    {
        float w = weights[i];
        if (w == 0.0)
            continue;
        int row = min(int(aBoneIndices[i] + 0.5), 82) * 3;
        vec4 c0 = mBonesArray[row], c1 = mBonesArray[row + 1], c2 = mBonesArray[row + 2];
        position += w * vec3(dot(rest, c0), dot(rest, c1), dot(rest, c2));
        normal += w * vec3(dot(aNormal, c0.xyz), dot(aNormal, c1.xyz), dot(aNormal, c2.xyz));
        used += abs(w);
    }
    // A vertex no bone moves keeps its rest position.
    if (used == 0.0)
    {
        position = aPosition;
        normal = aNormal;
    }
#else
    position = (uWorld * vec4(aPosition, 1.0)).xyz;
    normal = (uWorld * vec4(aNormal, 0.0)).xyz;
#endif
    gl_Position = uViewProj * vec4(position, 1.0);
    vUV = uv;

    // Lit once a vertex, as the fixed-function pipeline lights: the colours are interpolated.
    vDiffuse = vec4(1.0);
    vSpecular = vec3(0.0);
    if (uLighting != 0)
    {
        float length2 = dot(normal, normal);
        vec3 n = length2 > 0.0 ? normal * inversesqrt(length2) : vec3(0.0);
        vec3 toEye = uEye - position;
        toEye = dot(toEye, toEye) > 0.0 ? normalize(toEye) : vec3(0.0, 0.0, -1.0);
        vec3 diffuse = uMatEmissive.rgb;
        vec3 specular = vec3(0.0);
        for (int i = 0; i < uLightCount; ++i)
            light(i, position, n, toEye, diffuse, specular);
        vDiffuse = vec4(clamp(diffuse, 0.0, 1.0), uMatDiffuse.a);
        vSpecular = clamp(specular, 0.0, 1.0);
    }
    // Vertex fog reads the distance along the view axis.
    vFogFactor = 1.0;
    if (uFogMode != 0 && uFogPerVertex != 0)
        vFogFactor = fogFactor(uFogMode, abs((uView * vec4(position, 1.0)).z));
}
)";

// buildProgram fills in FOG_FUNCTION and TABLE_DEPTH before compiling. The order of steps matters:
// the alpha test sees the texture's and uColour's alpha and comes before fog, which changes only
// the rgb. With uAlphaRef 128 an alpha of 0.5 gives 127.5 and the pixel is dropped; a reference of
// 0 turns the test off.
const char* const fragmentSource = R"(
in vec4 vDiffuse;
in vec3 vSpecular;
in vec2 vUV;
in float vFogFactor;
uniform vec4 uColour;
uniform int uTextured;
uniform sampler2D uTexture;
uniform int uAlphaRef;
uniform vec4 uFogColour;
uniform int uFogMode;
uniform int uFogPerVertex;
uniform vec4 uFog;
out vec4 fragColour;

FOG_FUNCTION

void main()
{
    vec4 colour = vDiffuse;
    if (uTextured != 0)
        colour *= texture(uTexture, vUV);
    colour *= uColour;
    // The highlight is added after texturing, so a dark texture still shines.
    colour.rgb = min(colour.rgb + vSpecular, vec3(1.0));
    if (uAlphaRef > 0 && colour.a * 255.0 < float(uAlphaRef))
        discard;
    if (uFogMode != 0)
    {
        float f = uFogPerVertex != 0 ? vFogFactor : fogFactor(uFogMode, TABLE_DEPTH);
        colour.rgb = mix(uFogColour.rgb, colour.rgb, f);
    }
    fragColour = colour;
}
)";

} // namespace

// --- Buffers ---------------------------------------------------------------------------------------

namespace {

// Puts each index together from its bytes, low byte first: 0x34 0x12 reads as 0x1234, or 4660. An
// empty buffer gives 0. bindGeometry compares the result with the vertex count.
unsigned largestIndexOf(const SceneGraph::MeshIndexBuffer& buffer)
{
    unsigned largest = 0;
    const auto& bytes = buffer.bytes();
    // The bound is on the end of the element, so a partial one at the tail is not read.
    for (std::size_t at = 0; at + std::size_t(buffer.getElementSize()) <= bytes.size(); at += std::size_t(buffer.getElementSize()))
    {
        unsigned value = unsigned(bytes[at]) | (unsigned(bytes[at + 1]) << 8);
        if (buffer.isWide())
            value |= (unsigned(bytes[at + 2]) << 16) | (unsigned(bytes[at + 3]) << 24);
        largest = std::max(largest, value);
    }
    return largest;
}

// Only writes the name down, so it can run where no GL context is current; buryOwnGraveyard does
// the deleting. The lock covers both the open flag and the list, because a buffer's last owner may
// let go on another thread. Name 0 means the buffer was never uploaded. Once the graveyard is
// closed the name is dropped, as its context is being given up.
void bury(const std::shared_ptr<MeshBufferGraveyard>& graveyard, unsigned name)
{
    if (!name || !graveyard)
        return;
    std::lock_guard<std::mutex> guard(graveyard->lock);
    if (graveyard->open)
        graveyard->names.push_back(name);
}

} // namespace

// Makes no GL object; sendBuffers generates the name when the buffer is first drawn. The shared
// pointer keeps the graveyard alive for as long as any buffer might still need it.
GLMeshVertexBuffer::GLMeshVertexBuffer(int format, int vertexSize, int count,
                                       std::shared_ptr<MeshBufferGraveyard> graveyard)
    : SceneGraph::MeshVertexBuffer(format, vertexSize, count), graveyard(std::move(graveyard))
{
}

// Hands over the name rather than calling glDeleteBuffers, since the context may not be current
// here.
GLMeshVertexBuffer::~GLMeshVertexBuffer() { bury(graveyard, name); }

GLMeshIndexBuffer::GLMeshIndexBuffer(bool wide, int count, std::shared_ptr<MeshBufferGraveyard> graveyard)
    : SceneGraph::MeshIndexBuffer(wide, count), graveyard(std::move(graveyard))
{
}

GLMeshIndexBuffer::~GLMeshIndexBuffer() { bury(graveyard, name); }

// The graveyard exists from the start, so buffers can be created before anything has been drawn.
MeshRenderer::MeshRenderer() : graveyard(std::make_shared<MeshBufferGraveyard>()) {}

// Buffers can outlive the renderer, and they hold the graveyard too; closing it makes their
// destructors drop their names. No GL object is deleted here: releaseObjects does that while the
// context is still current.
MeshRenderer::~MeshRenderer()
{
    std::lock_guard<std::mutex> guard(graveyard->lock);
    graveyard->open = false;
}

std::shared_ptr<SceneGraph::MeshVertexBuffer> MeshRenderer::createVertexBuffer(int format, int vertexSize, int count)
{
    return std::make_shared<GLMeshVertexBuffer>(format, vertexSize, count, graveyard);
}

std::shared_ptr<SceneGraph::MeshIndexBuffer> MeshRenderer::createIndexBuffer(bool wide, int count)
{
    return std::make_shared<GLMeshIndexBuffer>(wide, count, graveyard);
}

// Deletes the GL buffers whose owners have died. Needs the context that made them to be current.
void MeshRenderer::buryOwnGraveyard()
{
    std::vector<unsigned> names;
    {
        // The list is swapped out under the lock and deleted after it, so a buffer dying on
        // another thread does not wait for GL.
        std::lock_guard<std::mutex> guard(graveyard->lock);
        names.swap(graveyard->names);
    }
    if (!names.empty())
        glDeleteBuffers(GLsizei(names.size()), names.data());
}

// Gives up what belongs to the current context and leaves the renderer ready for another. Call it
// while the old context is still current. Buffers that are still alive are not touched: they keep
// their bytes, and sendBuffers uploads them again under a new name at their next draw.
void MeshRenderer::releaseObjects()
{
    // Has to come before the graveyard is closed and replaced below, or the names waiting in it
    // would never be deleted.
    buryOwnGraveyard();
    for (Program* program : {&plain, &skinned})
    {
        if (program->name)
            glDeleteProgram(program->name);
        *program = Program();
    }
    // GL ignores zero names, so this is fine when nothing was ever drawn. The zeros written next
    // make bindGeometry generate new arrays.
    glDeleteVertexArrays(3, vertexArrays);
    std::fill(std::begin(vertexArrays), std::end(vertexArrays), 0u);
    // Forgetting the attempt, and not just the result, lets ensurePrograms build again after an
    // earlier failure.
    programsTried = programsOk = false;
    usedProgram = 0;
    // Buffers made for this context keep names that mean nothing to the next one: a new graveyard
    // tells them apart, and the old one takes no more names.
    {
        std::lock_guard<std::mutex> guard(graveyard->lock);
        graveyard->open = false;
        graveyard->names.clear();
    }
    graveyard = std::make_shared<MeshBufferGraveyard>();
}

// --- Programs --------------------------------------------------------------------------------------

bool MeshRenderer::buildProgram(Program& program, bool skinnedProgram)
{
    // #version has to be the first thing in a shader, so the define that picks the skinned variant
    // follows it.
    const std::string header = std::string("#version 330 core\n") + (skinnedProgram ? "#define SKINNED\n" : "");
    // Replaces every placeholder in a copy of the source; 12 and 11 are the lengths of the two
    // words. The fog text goes in first, so a TABLE_DEPTH inside it would be filled in too.
    // Neither replacement may contain its own placeholder, or its loop would not end.
    auto complete = [](std::string source) {
        const std::string fog = fogFactorSource();
        for (std::size_t at; (at = source.find("FOG_FUNCTION")) != std::string::npos;)
            source.replace(at, 12, fog);
        for (std::size_t at; (at = source.find("TABLE_DEPTH")) != std::string::npos;)
            source.replace(at, 11, pixelFogDistance());
        return source;
    };
    std::string error;
    const unsigned p = buildGlslProgram(header + complete(vertexSource), header + complete(fragmentSource), {}, error);
    if (!p)
    {
        logError("Render device", std::string("The ") + (skinnedProgram ? "SkinningDefault" : "mesh") +
                                      " program was refused: " + error);
        return false;
    }
    program.name = p;
    // A uniform the variant lacks gives -1, which glUniform calls ignore. That lets one struct
    // serve both programs, though the plain one has no mBonesArray or uBlendMode and the skinned
    // one no uWorld.
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    program.world = at("uWorld");
    program.view = at("uView");
    program.viewProj = at("uViewProj");
    program.eye = at("uEye");
    program.bones = at("mBonesArray");
    program.blendMode = at("uBlendMode");
    program.colour = at("uColour");
    program.textured = at("uTextured");
    program.texture = at("uTexture");
    program.lighting = at("uLighting");
    program.alphaRef = at("uAlphaRef");
    program.lightCount = at("uLightCount");
    program.matDiffuse = at("uMatDiffuse");
    program.matAmbient = at("uMatAmbient");
    program.matEmissive = at("uMatEmissive");
    program.matSpecular = at("uMatSpecular");
    program.matPower = at("uMatPower");
    program.lightSpecular = at("uLightSpecular");
    program.fogMode = at("uFogMode");
    program.fogPerVertex = at("uFogPerVertex");
    program.fog = at("uFog");
    program.fogColour = at("uFogColour");
    program.lightType = at("uLightType");
    program.lightPosition = at("uLightPosition");
    program.lightDirection = at("uLightDirection");
    program.lightDiffuse = at("uLightDiffuse");
    program.lightAmbient = at("uLightAmbient");
    program.lightAttenuation = at("uLightAttenuation");
    program.lightSpot = at("uLightSpot");
    // Sampler values belong to the program and last, so the unit is set once here; the program has
    // to be current for it.
    glUseProgram(p);
    glUniform1i(program.texture, 0);   // stage 0's 2-D unit
    return true;
}

// Builds both programs at the first call and remembers the outcome. A refusal is therefore logged
// once and not compiled again at each draw, until releaseObjects clears programsTried. One failure
// turns off all mesh drawing, plain or skinned.
bool MeshRenderer::ensurePrograms()
{
    if (!programsTried)
    {
        programsTried = true;
        programsOk = buildProgram(plain, false) && buildProgram(skinned, true);
    }
    return programsOk;
}

// --- Drawing -------------------------------------------------------------------------------------------

namespace {

// Where the viewer stands in world space: the point the view transform takes to its origin, the
// fourth row of its inverse (row vectors). A view that cannot be inverted puts it at the origin.
math::Vector3 viewerOf(const math::Matrix4& view)
{
    // Gauss-Jordan elimination on the view matrix with an identity beside it: when the left half
    // has become the identity, the right half is the inverse. A view whose fourth row is (0, 0, 5,
    // 1) over an identity gives the inverse row (0, 0, -5, 1), so the viewer stands at (0, 0, -5).
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            a[r][c] = c < 4 ? double(view(r, c)) : (c - 4 == r ? 1.0 : 0.0);
    for (int c = 0; c < 4; ++c)
    {
        // The row with the largest entry in this column becomes the pivot, which avoids dividing
        // by zero or by a needlessly small number.
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::abs(a[r][c]) > std::abs(a[pivot][c]))
                pivot = r;
        // No usable entry is left in this column, so the matrix has no inverse.
        if (std::abs(a[pivot][c]) < 1e-12)
            return math::Vector3();
        std::swap(a[c], a[pivot]);
        const double scale = a[c][c];
        for (double& x : a[c])
            x /= scale;
        // Clears the column in the rows above as well as below, so no back substitution is needed
        // afterwards.
        for (int r = 0; r < 4; ++r)
            if (r != c && a[r][c] != 0.0)
            {
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k)
                    a[r][k] -= f * a[c][k];
            }
    }
    // The point is homogeneous, so it is divided by w, which is 1 for a view made of rotation and
    // translation.
    const double w = a[3][7];
    if (std::abs(w) < 1e-12)
        return math::Vector3();
    return math::Vector3(float(a[3][4] / w), float(a[3][5] / w), float(a[3][6] / w));
}

} // namespace

// Copies 12 floats a bone, three rows of four, for later draws of VERTEX_BLEND4 meshes. The count
// is held to 0..83: with 100 bones the first 83 are taken, 996 floats, and a negative count clears
// them. rows must hold at least as many floats as are copied.
void MeshRenderer::setBoneRows(const float* rows, int count)
{
    boneCount = std::clamp(count, 0, MAX_BONES);
    boneRows.assign(rows, rows + std::size_t(boneCount) * 12);
}

// Appends the light to flat arrays laid out as the uniform arrays are, 3 or 4 floats a light. The
// result is false only when the arrays are full; a disabled light takes no place and still returns
// true.
bool MeshRenderer::addLight(const SceneGraph::Light& light)
{
    if (!light.isEnabled())
        return true;
    if (lightCount >= MAX_LIGHTS)
        return false;
    const std::size_t i = std::size_t(lightCount++);
    // The shader branches on 0, 1 and 2, so a type outside that range is brought to the nearest
    // end.
    lightType[i] = std::clamp(light.getType(), 0, 2);
    const math::Vector3 p = light.getPosition(), d = light.getDirection();
    lightPosition[i * 3] = p.x, lightPosition[i * 3 + 1] = p.y, lightPosition[i * 3 + 2] = p.z;
    lightDirection[i * 3] = d.x, lightDirection[i * 3 + 1] = d.y, lightDirection[i * 3 + 2] = d.z;
    std::copy(light.getDiffuse().begin(), light.getDiffuse().end(), &lightDiffuse[i * 4]);
    std::copy(light.getAmbient().begin(), light.getAmbient().end(), &lightAmbient[i * 4]);
    std::copy(light.getSpecular().begin(), light.getSpecular().end(), &lightSpecular[i * 4]);
    // A directional light has no position to measure from. It gets neutral values, a constant term
    // of 1 and the others 0, and the shader leaves them unread for that type.
    const bool positioned = lightType[i] != SceneGraph::Light::DIRECTIONAL;
    lightAttenuation[i * 4] = positioned ? light.getRange() : 0.0f;
    lightAttenuation[i * 4 + 1] = positioned ? light.getAttenuation0() : 1.0f;
    lightAttenuation[i * 4 + 2] = positioned ? light.getAttenuation1() : 0.0f;
    lightAttenuation[i * 4 + 3] = positioned ? light.getAttenuation2() : 0.0f;
    const bool spot = lightType[i] == SceneGraph::Light::SPOT;
    // Half angles as cosines, so the shader compares them with a dot product. Theta 0.8 and phi
    // 1.2 give 0.921 and 0.825: a vertex at 0.873 is halfway between and gets 0.5 raised to the
    // falloff, and at 0.825 or less it gets nothing. The -2 lies below any cosine.
    lightSpot[i * 4] = spot ? std::cos(light.getTheta() / 2) : -2.0f;
    lightSpot[i * 4 + 1] = spot ? std::cos(light.getPhi() / 2) : -2.0f;
    lightSpot[i * 4 + 2] = spot ? light.getFalloff() : 1.0f;
    return true;
}

// Brings both buffers up to date on the GPU and leaves them bound. The vertex array has to be
// bound already, since it records the index buffer binding, and the vertex buffer has to stay
// bound for describeVertices. The casts are unchecked: bindGeometry has tested the types.
void MeshRenderer::sendBuffers(SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices)
{
    auto send = [](auto* buffer, GLenum target) {
        if (!buffer->name)
            glGenBuffers(1, &buffer->name);
        glBindBuffer(target, buffer->name);
        // Unchanged bytes are not sent again; the buffer is still bound above, as the draw needs
        // it.
        if (buffer->sentVersion != buffer->getVersion())
        {
            glBufferData(target, GLsizeiptr(buffer->bytes().size()), buffer->bytes().data(), GL_STATIC_DRAW);
            buffer->sentVersion = buffer->getVersion();
        }
    };
    // A buffer made for an earlier context has a name this one does not know.
    auto adopt = [this](auto* buffer) {
        // The graveyard pointer stands for the context. Name and graveyard change together: an old
        // name buried in the new graveyard could delete somebody else's buffer. Resetting
        // sentVersion makes send upload the bytes again.
        if (buffer->graveyard == graveyard)
            return;
        buffer->graveyard = graveyard;
        buffer->name = 0;
        buffer->sentVersion = ~0u;
    };
    auto* glVertices = static_cast<GLMeshVertexBuffer*>(vertices);
    adopt(glVertices);
    send(glVertices, GL_ARRAY_BUFFER);
    auto* glIndices = static_cast<GLMeshIndexBuffer*>(indices);
    if (!glIndices)
        return;   // drawn in vertex order
    adopt(glIndices);
    // Has to run before send, which marks the version as sent. The scan is then repeated only when
    // the indices have changed.
    if (glIndices->sentVersion != glIndices->getVersion())
        glIndices->largestIndex = largestIndexOf(*glIndices);
    send(glIndices, GL_ELEMENT_ARRAY_BUFFER);
}

// Records in the bound vertex array where each input lies in a vertex, reading from the buffer
// bound to GL_ARRAY_BUFFER. content picks the locations of content programs for normal, weights
// and bone indices; position and texture coordinates stay at 0 and 2. It runs at every bind, since
// the same array may have served the other layout before.
void MeshRenderer::describeVertices(int format, int stride, bool content)
{
    // With a buffer bound, GL takes the pointer argument as a byte offset into it.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    const GLsizei s = GLsizei(stride);
    const GLuint normal = content ? CONTENT_NORMAL : 1, weights = content ? CONTENT_WEIGHTS : 3,
                 boneIndices = content ? CONTENT_BONE_INDICES : 4;
    // The other layout's inputs are off, so a vertex array used by both reads only this one's.
    const GLuint contentInputs[3] = {CONTENT_NORMAL, CONTENT_WEIGHTS, CONTENT_BONE_INDICES};
    const GLuint deviceInputs[3] = {1, 3, 4};
    for (GLuint unused : content ? deviceInputs : contentInputs)
        glDisableVertexAttribArray(unused);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s, at(0));
    glEnableVertexAttribArray(normal);
    glEnableVertexAttribArray(2);
    switch (format)
    {
    case SceneGraph::VERTEX_BLEND3:
        // Position takes 12 bytes, three weights 12, four index bytes 4, the normal 12 and the
        // texture coordinates 8, hence 12, 24, 28 and 40. The fourth weight is not stored: for
        // 0.5, 0.3 and 0.1 the shader works out 0.1.
        glEnableVertexAttribArray(weights);
        glVertexAttribPointer(weights, 3, GL_FLOAT, GL_FALSE, s, at(12));
        glEnableVertexAttribArray(boneIndices);
        // Not normalised: byte 7 arrives as 7.0, which the shader rounds back to a bone number.
        glVertexAttribPointer(boneIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, s, at(24));
        glVertexAttribPointer(normal, 3, GL_FLOAT, GL_FALSE, s, at(28));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(40));
        break;
    case SceneGraph::VERTEX_BLEND4:
        // A fourth stored weight moves everything after it by 4 bytes, so the indices start at 28,
        // the normal at 32 and the texture coordinates at 44.
        glEnableVertexAttribArray(weights);
        glVertexAttribPointer(weights, 4, GL_FLOAT, GL_FALSE, s, at(12));
        glEnableVertexAttribArray(boneIndices);
        glVertexAttribPointer(boneIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, s, at(28));
        glVertexAttribPointer(normal, 3, GL_FLOAT, GL_FALSE, s, at(32));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(44));
        break;
    default:
        // Plain vertices hold no weights: the normal follows the position at 12 and the texture
        // coordinates come at 24.
        glDisableVertexAttribArray(weights);
        glDisableVertexAttribArray(boneIndices);
        glVertexAttribPointer(normal, 3, GL_FLOAT, GL_FALSE, s, at(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, s, at(24));
        break;
    }
}

// Sends the whole state at every draw, without the change tracking of FixedFunctionProgram. The
// program has to be current. format decides where the bones come from: the rows given to
// setBoneRows for VERTEX_BLEND4, the palette in state for VERTEX_BLEND3.
void MeshRenderer::setUniforms(const Program& program, const MeshDrawState& state, int format)
{
    if (format == SceneGraph::VERTEX_PLAIN)
        glUniformMatrix4fv(program.world, 1, GL_FALSE, state.world.m);
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, state.viewProjection.m);
    glUniformMatrix4fv(program.view, 1, GL_FALSE, state.view.m);
    // The shader works out highlights in world space, so it needs the viewer's place there and not
    // just the view matrix.
    const math::Vector3 eye = viewerOf(state.view);
    glUniform3f(program.eye, eye.x, eye.y, eye.z);
    if (format == SceneGraph::VERTEX_BLEND4)
    {
        glUniform1i(program.blendMode, 2);
        // With no rows set, the program keeps the bones it was last given.
        if (boneCount > 0)
            glUniform4fv(program.bones, boneCount * 3, boneRows.data());
    }
    else if (format == SceneGraph::VERTEX_BLEND3)
    {
        // Fixed-function blending reads the world-matrix palette; the world transform is in it.
        glUniform1i(program.blendMode, 1);
        // Writes the first three columns of each matrix as rows of four, the layout setBoneRows
        // expects from its caller, so bone 2 begins at vector 6 of the uniform array. A missing
        // palette counts as empty, and matrices past the 83rd are left out.
        std::vector<float> rows;
        const std::size_t count = state.palette ? std::min<std::size_t>(state.palette->size(), MAX_BONES) : 0;
        for (std::size_t b = 0; b < count; ++b)
            for (int column = 0; column < 3; ++column)
                for (int r = 0; r < 4; ++r)
                    rows.push_back((*state.palette)[b](r, column));
        if (!rows.empty())
            glUniform4fv(program.bones, GLsizei(count * 3), rows.data());
    }
    const auto colour = unpackColour(state.colour);
    glUniform4fv(program.colour, 1, colour.data());
    glUniform1i(program.textured, state.textured ? 1 : 0);
    glUniform1i(program.lighting, state.lighting ? 1 : 0);
    glUniform1i(program.alphaRef, state.alphaReference);
    glUniform4fv(program.matDiffuse, 1, material.getDiffuse().data());
    glUniform4fv(program.matAmbient, 1, material.getAmbient().data());
    glUniform4fv(program.matEmissive, 1, material.getEmissive().data());
    glUniform4fv(program.matSpecular, 1, material.getSpecular().data());
    glUniform1f(program.matPower, material.getPower());
    const FogState& fog = state.fog;
    // Any mode other than 1, 2 or 3 is sent as no fog, because the shaders treat each nonzero mode
    // as fog.
    glUniform1i(program.fogMode, fog.enabled && fog.mode >= 1 && fog.mode <= 3 ? fog.mode : 0);
    glUniform1i(program.fogPerVertex, fog.perVertex ? 1 : 0);
    glUniform4f(program.fog, fog.start, fog.end, fog.density, state.perspective ? 1.0f : 0.0f);
    glUniform4fv(program.fogColour, 1, unpackColour(fog.colour).data());
    glUniform1i(program.lightCount, lightCount);
    // With no lights the arrays keep their old contents, which the shader does not read because
    // its loop runs to uLightCount.
    if (lightCount > 0)
    {
        glUniform1iv(program.lightType, lightCount, lightType.data());
        glUniform3fv(program.lightPosition, lightCount, lightPosition.data());
        glUniform3fv(program.lightDirection, lightCount, lightDirection.data());
        glUniform4fv(program.lightDiffuse, lightCount, lightDiffuse.data());
        glUniform4fv(program.lightAmbient, lightCount, lightAmbient.data());
        glUniform4fv(program.lightSpecular, lightCount, lightSpecular.data());
        glUniform4fv(program.lightAttenuation, lightCount, lightAttenuation.data());
        glUniform4fv(program.lightSpot, lightCount, lightSpot.data());
    }
}

namespace {

// Kinds without a case of their own become triangles; drawPrimitives has already turned away those
// that meshPrimitiveCount gives no primitives for.
GLenum meshPrimitiveOf(int kind)
{
    switch (kind)
    {
    case 0: return GL_POINTS;
    case 1: return GL_LINES;
    case 2: return GL_LINE_STRIP;
    case 4: return GL_TRIANGLE_STRIP;
    default: return GL_TRIANGLES;
    }
}

} // namespace

// Makes a mesh ready to draw: vertex array bound, buffers uploaded, inputs described. False means
// it must not be drawn. Null or empty vertices and an empty index buffer are refused before any GL
// call, while null indices are allowed and mean vertex order.
bool MeshRenderer::bindGeometry(SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices,
                                bool content)
{
    if (!vertices || vertices->getCount() <= 0 || (indices && indices->getCount() <= 0))
        return false;
    // Buffers of another kind (made without this device) cannot be sent.
    if (!dynamic_cast<GLMeshVertexBuffer*>(vertices) || (indices && !dynamic_cast<GLMeshIndexBuffer*>(indices)))
        return false;
    // The context is known to be in use here, so this is where the names of dead buffers get
    // deleted.
    buryOwnGraveyard();
    // All three arrays, one for each vertex format, are generated together, so the first one
    // speaks for the rest.
    if (!vertexArrays[0])
        glGenVertexArrays(3, vertexArrays);
    // Keeps the format within the three vertex arrays; draw clamps it in the same way, so both
    // agree on the layout.
    const int format = std::clamp(vertices->getVertexFormat(), 0, 2);
    // Bound before sendBuffers, or the index buffer would be recorded in whichever array was bound
    // before.
    glBindVertexArray(vertexArrays[format]);
    sendBuffers(vertices, indices);
    describeVertices(format, vertices->getElementSize(), content);
    // An index past the vertices would make the card read outside the buffer.
    auto* glIndices = static_cast<GLMeshIndexBuffer*>(indices);
    // Comes after sendBuffers, which works out largestIndex. With 4 vertices a largest index of 3
    // passes and 4 is refused.
    if (glIndices && glIndices->largestIndex >= unsigned(vertices->getCount()))
    {
        // Logged once for each index buffer, so a mesh refused in every frame does not fill the
        // log.
        if (!glIndices->refusalLogged)
            logError("Render device", "A mesh names a vertex it does not have; it is not drawn");
        glIndices->refusalLogged = true;
        return false;
    }
    return true;
}

// Expects bindGeometry to have returned true for the same buffers and a program to be current. An
// index buffer's count is in indices, not primitives, which is what glDrawElements takes.
void MeshRenderer::drawPrimitives(int primitive, SceneGraph::MeshVertexBuffer* vertices,
                                  SceneGraph::MeshIndexBuffer* indices)
{
    const int count = indices ? indices->getCount() : vertices->getCount();
    if (meshPrimitiveCount(primitive, count) == 0)
        return;   // an unknown kind, or too few to make one
    // The null pointer is offset 0 in the index buffer held by the vertex array.
    if (indices)
        glDrawElements(meshPrimitiveOf(primitive), count, indices->isWide() ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
    else
        glDrawArrays(meshPrimitiveOf(primitive), 0, count);
}

// Draws one mesh with the renderer's own programs, or does nothing if some step refuses it. With
// dropDraw set, the buffers are still uploaded and the uniforms sent; only the final draw call is
// left out.
void MeshRenderer::draw(int primitive, SceneGraph::MeshVertexBuffer* vertices, SceneGraph::MeshIndexBuffer* indices,
                        const MeshDrawState& state, bool dropDraw)
{
    if (!vertices || !ensurePrograms())
        return;
    const int format = std::clamp(vertices->getVertexFormat(), 0, 2);
    if (format == SceneGraph::VERTEX_BLEND3 && !state.vertexBlending)
        return;   // blended vertices without blending on have nothing to place them
    if (!bindGeometry(vertices, indices, false))
        return;
    // Both blended formats share the skinned program, which tells them apart by uBlendMode.
    const Program& program = format == SceneGraph::VERTEX_PLAIN ? plain : skinned;
    // Has to come before setUniforms, whose glUniform calls go to the current program.
    glUseProgram(program.name);
    usedProgram = program.name;
    setUniforms(program, state, format);
    if (!dropDraw)
        drawPrimitives(primitive, vertices, indices);
}

} // namespace Render
