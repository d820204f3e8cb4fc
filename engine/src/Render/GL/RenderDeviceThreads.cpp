// Worker threads' GL contexts: made on the main thread, taken by a worker thread at its first
// upload and given back when the thread ends (see the rule in RenderDeviceImpl.h).
#include "Render/GL/RenderDeviceImpl.h"

#include "Core/Util/Log.h"
#include "Platform/GLContext.h"

#include <GL/gl.h>

#include <algorithm>

namespace Render {

// One worker context. The device and the thread that has taken it both hold it: a thread may end
// after the device has let its contexts go, and then finds the context gone.
struct WorkerContextSlot
{
    std::mutex lock;
    std::unique_ptr<Platform::GLContext> context;
    bool taken = false;
};

namespace {

// The worker context of the calling thread, given back when the thread ends.
struct ThreadWorkerContext
{
    std::shared_ptr<WorkerContextSlot> slot;
    const RenderDeviceImpl* device = nullptr;
    bool refusalReported = false;

    ~ThreadWorkerContext()
    {
        if (!slot)
            return;
        std::lock_guard<std::mutex> guard(slot->lock);
        if (slot->context)
        {
            glFinish();
            Platform::GLContext::releaseCurrent();
        }
        slot->taken = false;
    }
};

thread_local ThreadWorkerContext threadWorker;

// A context that SDL calls current but the driver does not makes no objects: try one.
bool canCreateObjects()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return false;
    glDeleteTextures(1, &name);
    return true;
}

} // namespace

bool RenderDeviceImpl::OnMainThread() const
{
    return std::this_thread::get_id() == mainThread;
}

void RenderDeviceImpl::PrepareWorkerContext()
{
    if (!context || !OnMainThread())
        return;
    workerContextsWanted = true;
    {
        std::lock_guard<std::mutex> guard(workerLock);
        for (const std::shared_ptr<WorkerContextSlot>& slot : workerSlots)
            if (!slot->taken)
                return;
    }
    std::unique_ptr<Platform::GLContext> made = context->createShared();
    if (!made)
    {
        logError("Render device", "No OpenGL context for a worker thread: " + Platform::GLContext::lastError());
        workerContextsWanted = false; // not again every frame
        return;
    }
    auto slot = std::make_shared<WorkerContextSlot>();
    slot->context = std::move(made);
    std::lock_guard<std::mutex> guard(workerLock);
    workerSlots.push_back(std::move(slot));
}

bool RenderDeviceImpl::beginUpload()
{
    if (!context)
        return false;
    if (OnMainThread())
        return true;
    if (threadWorker.slot && threadWorker.device == this)
    {
        std::lock_guard<std::mutex> guard(threadWorker.slot->lock);
        return threadWorker.slot->context != nullptr;
    }
    std::shared_ptr<WorkerContextSlot> free;
    {
        std::lock_guard<std::mutex> guard(workerLock);
        for (const std::shared_ptr<WorkerContextSlot>& slot : workerSlots)
            if (!slot->taken)
            {
                slot->taken = true;
                free = slot;
                break;
            }
    }
    bool ready = false;
    if (free)
    {
        std::lock_guard<std::mutex> guard(free->lock);
        ready = free->context && free->context->makeCurrent() && canCreateObjects();
    }
    if (ready)
    {
        threadWorker = ThreadWorkerContext();
        threadWorker.slot = free;
        threadWorker.device = this;
        return true;
    }
    // A context that cannot be made current stays taken: no other thread tries it again.
    if (!threadWorker.refusalReported)
    {
        threadWorker.refusalReported = true;
        logError("Render device", free ? "A worker thread's OpenGL context makes no objects; its textures are "
                                         "uploaded when the main thread first draws them"
                                       : "No OpenGL context is ready for this worker thread; its textures are "
                                         "uploaded when the main thread first draws them");
    }
    return false;
}

void RenderDeviceImpl::endUpload()
{
    // The main thread may use the object as soon as it sees its handle: the work must be done.
    if (!OnMainThread())
        glFinish();
}

void RenderDeviceImpl::deleteTexturesReleasedByWorkers()
{
    std::vector<unsigned> names;
    std::vector<AtlasSlot> slots;
    {
        std::lock_guard<std::mutex> guard(textureListLock);
        names.swap(texturesToDelete);
        slots.swap(atlasSlotsToRelease);
    }
    if (!slots.empty())
    {
        // Rooms of released pictures may be written again from now on: no quad waits on them.
        FlushBatch();
        for (const AtlasSlot& slot : slots)
            releaseFromAtlas(slot);
    }
    if (names.empty())
        return;
    if (std::find(names.begin(), names.end(), atlasOwnName) != names.end())
        leaveAtlas();
    for (StageState& stage : draw.stages)
        for (unsigned name : names)
            if (stage.texture == name)
            {
                stage.texture = 0;
                draw.dirty = true;
            }
    glDeleteTextures(GLsizei(names.size()), names.data());
}

void RenderDeviceImpl::startFrameOnMainThread()
{
    deleteTexturesReleasedByWorkers();
    // A worker took the spare context: make the next one now, so the next worker finds one.
    if (workerContextsWanted)
        PrepareWorkerContext();
}

void RenderDeviceImpl::releaseWorkerContexts()
{
    std::vector<std::shared_ptr<WorkerContextSlot>> slots;
    {
        std::lock_guard<std::mutex> guard(workerLock);
        slots.swap(workerSlots);
    }
    for (const std::shared_ptr<WorkerContextSlot>& slot : slots)
    {
        std::lock_guard<std::mutex> guard(slot->lock);
        slot->context.reset();
    }
    workerContextsWanted = false;
    // The main context is current again (a context going may have changed what is current).
    if (context)
        context->makeCurrent();
}

} // namespace Render
