#pragma once
// An OpenGL 3.3 core context on a NativeWindow. The main thread owns the main context; a worker
// thread that creates device objects makes its own context that shares objects with the main one
// and makes it current on that thread (see PORTING: GL threads).
#include <memory>
#include <string>

namespace Platform {

class NativeWindow;

class GLContext
{
public:
    // Sets the attributes of every context and window made afterwards: OpenGL 3.3 core, double
    // buffered, 24-bit depth, 8-bit stencil, objects shared with the context current on the
    // creating thread. NativeWindow calls it before it creates its window, because the pixel
    // format of a window cannot change once the window exists.
    static void prepareAttributes();

    // True when an OpenGL 3.3 (or newer) core context can be made here: a hidden 1x1 window gets
    // one for a moment. The start-up's graphics check asks this before any window exists.
    static bool coreContextAvailable();

    // Creates a core 3.3 (or newer) context on the window and makes it current; null on failure
    // (the reason is in lastError()).
    static std::unique_ptr<GLContext> create(NativeWindow& window);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // A context sharing objects with this one, for a worker thread; it is current on no thread yet.
    // Call it on the main thread (it makes a window); this context stays current there. Null on
    // failure. It draws into a hidden 1 × 1 window of its own: a context made current without a
    // surface is not really current on every driver (SDL's offscreen driver reports success and
    // leaves nothing current), and a window's surface can be current on one thread only. It is for
    // creating objects, not for drawing.
    std::unique_ptr<GLContext> createShared();

    // On the calling thread; true only when the context really is current afterwards.
    bool makeCurrent();
    static void releaseCurrent();
    void swapBuffers();
    // 0 presents immediately, 1 waits for the vertical retrace. False when the driver refused.
    bool setSwapInterval(int interval);

    static std::string lastError();

private:
    GLContext(NativeWindow* window, void* context) : window(window), context(context) {}
    void* surface() const;   // the SDL window to make current with, null for none

    NativeWindow* window;
    void* context;
    void* ownSurface = nullptr;    // a worker context's hidden window
};

} // namespace Platform
