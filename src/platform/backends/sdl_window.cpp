/*
 * Opens the game's window with an OpenGL ES 3 context and ties it to the frame loop. In one phase
 * of a frame the waiting SDL events are passed on to the application, the pointer and the
 * keyboard, and the viewport takes the window's size; in another the scenes are painted into a
 * draw list, rendered and shown. A capture draws through the same path but reads the pixels back
 * instead of showing them. The window can also run offscreen, on a driver of SDL that needs no
 * display.
 */
#include <memory>
#include <stdexcept>
#include <string_view>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/backends/gl_renderer.h"
#include "platform/backends/window.h"
#include "platform/drawing/paint_scenes.h"
#include "platform/drawing/typeface.h"
#include "platform/frame/application.h"
#include "platform/frame/frame_loop.h"
#include "platform/render/viewport.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/pointer.h"

namespace {

using NativeWindow = std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)>;
using Context = std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)>;

constexpr const char* TITLE = "Orvix";
constexpr char OFFSCREEN_DRIVER[] = "offscreen";
// The size given to SDL is that of the window's inside, so the title bar needs room besides: 800
// usable units leave 752.
constexpr int TITLE_BAR_ROOM = 48;
constexpr int MIN_WIDTH = 180, MIN_HEIGHT = 320;

[[noreturn]] void Fail(std::string_view reason) {
    throw std::runtime_error(fmt::format("Cannot open a window: {}", reason));
}

bool IsOffscreen() {
    // No driver, before the video starts or after it stops, is no text to compare.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) == OFFSCREEN_DRIVER;
}

/// The library's video part, for as long as this exists.
class Video {
public:
    explicit Video(bool offscreen) {
        // Hints are set before the video starts, since the library consults some of them only
        // then. This one keeps SDL from catching interrupt and termination signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        // The click that brings the window to the front also counts as a press in the game.
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // Asks for a real OpenGL ES driver rather than the ES profile of a desktop one.
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        // The override priority is needed to win over a driver named in the environment.
        if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, OFFSCREEN_DRIVER, SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            // Copied before closing, as further SDL calls may change the error text. Closing is
            // done by hand because the destructor does not run when the constructor throws.
            const std::string reason = SDL_GetError();
            Close();
            Fail(reason);
        }
        // Without a display the library falls back on this driver, and the game would run unseen.
        if (IsOffscreen() && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
            Close();
            Fail("there is no display");
        }
    }
    Video(const Video&) = delete;
    Video& operator=(const Video&) = delete;
    ~Video() { Close(); }

private:
    static void Close() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Takes back the offscreen choice, which would otherwise bind the next Video in this
        // process too.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
};

/// The usual height, or as much of it as the display has room for.
int FirstHeight() {
    SDL_Rect room;
    // Offscreen there is no real display to fit into, so the size does not depend on the machine.
    if (IsOffscreen() || SDL_GetDisplayUsableBounds(0, &room) != 0) return Viewport::DEFAULT_HEIGHT;
    return Clamp(room.h - TITLE_BAR_ROOM, MIN_HEIGHT, Viewport::DEFAULT_HEIGHT);
}

NativeWindow CreateNativeWindow() {
    constexpr std::pair<SDL_GLattr, int> ATTRIBUTES[] = {
        {SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES},
        {SDL_GL_CONTEXT_MAJOR_VERSION, 3},
        {SDL_GL_CONTEXT_MINOR_VERSION, 0},
        {SDL_GL_RED_SIZE, 8},
        {SDL_GL_GREEN_SIZE, 8},
        {SDL_GL_BLUE_SIZE, 8},
        {SDL_GL_DEPTH_SIZE, 24},
        {SDL_GL_STENCIL_SIZE, 8},
    };
    // The attributes have to be set before the window is created, because its pixel format is
    // chosen from them.
    for (const auto& [attribute, value] : ATTRIBUTES) {
        SDL_GL_SetAttribute(attribute, value);
    }

    const int height = FirstHeight();
    // Multiplied before dividing, so that the whole-number division does not cut down the ratio
    // itself.
    const int width = height * Viewport::DEFAULT_WIDTH / Viewport::DEFAULT_HEIGHT;
    NativeWindow window(SDL_CreateWindow(TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
                        &SDL_DestroyWindow);
    if (!window) Fail(SDL_GetError());
    SDL_SetWindowMinimumSize(window.get(), MIN_WIDTH, MIN_HEIGHT);
    return window;
}

Context CreateContext(SDL_Window* window) {
    // Creating the context also makes it current on this thread.
    Context context(SDL_GL_CreateContext(window), &SDL_GL_DeleteContext);
    if (!context) Fail(fmt::format("there is no OpenGL ES 3 ({})", SDL_GetError()));
    return context;
}

class SdlWindow : public Window {
public:
    explicit SdlWindow(WindowSettings settings)
        : m_video(settings.offscreen), m_window(CreateNativeWindow()), m_context(CreateContext(m_window.get())) {
        Typeface::Of(nullptr);  // A missing font is reported now, and not by each text.
        SDL_GL_SetSwapInterval(settings.waitsForDisplay ? 1 : 0);
        // Gives the viewport its real size already now, and not only after the first ReadEvents.
        SizeViewport();
        FrameLoop::Add(FramePhase::Background, {this, &SdlWindow::ReadEvents});
        FrameLoop::Add(FramePhase::Render, {this, &SdlWindow::Present});
    }

    // Draws afresh and reads before any swap, since the back buffer's content is undefined after
    // one.
    Pixels Capture() override {
        Draw();
        return gl::Renderer::ReadPixels();
    }

    std::size_t CopiedAssetCount() const override { return m_renderer.CopiedAssetCount(); }

private:
    void ReadEvents() {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            Handle(event);
        }
        // Asked for after each batch of events, which is why Handle has no case for a changed
        // size.
        SizeViewport();
    }

    void Handle(const SDL_Event& event) {
        // Means something only in the two cases for mouse buttons, which alone use it.
        const bool isMainButton = event.button.button == SDL_BUTTON_LEFT;
        switch (event.type) {
            case SDL_QUIT: return Application::RequestQuit();
            case SDL_APP_WILLENTERBACKGROUND: return Application::AnnouncePause(true);
            case SDL_APP_DIDENTERFOREGROUND: return Application::AnnouncePause(false);
            case SDL_MOUSEMOTION: return Pointer::Move(ScreenPoint(event.motion.x, event.motion.y));
            case SDL_MOUSEBUTTONDOWN:
                if (isMainButton) Pointer::Press(ScreenPoint(event.button.x, event.button.y));
                return;
            case SDL_MOUSEBUTTONUP:
                if (isMainButton) Pointer::Release(ScreenPoint(event.button.x, event.button.y));
                return;
            case SDL_WINDOWEVENT:
                // The release may now go to another window, so a press under way is given up
                // instead of staying held.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Pointer::Cancel();
                return;
            // Characters arrive here as finished UTF-8 text; HandleKey deals only with keys that
            // act, so that nothing is typed twice.
            case SDL_TEXTINPUT: return Keyboard::Type(event.text.text);
            case SDL_KEYDOWN: return HandleKey(event.key.keysym);
            default: return;
        }
    }

    static void HandleKey(const SDL_Keysym& key) {
        switch (key.sym) {
            case SDLK_BACKSPACE: return Keyboard::Erase();
            case SDLK_RETURN:
            case SDLK_KP_ENTER: return Keyboard::Submit();
            case SDLK_v:
                // Without Ctrl the letter comes as text input.
                if ((key.mod & KMOD_CTRL) == 0) return;
                // The library hands out a copy of the clipboard, which the caller has to free.
                if (char* pasted = SDL_GetClipboardText()) {
                    Keyboard::Type(pasted);
                    SDL_free(pasted);
                }
                return;
            default: return;
        }
    }

    /// The library counts from the top left, in units that may be several pixels.
    Vector2 ScreenPoint(int x, int y) const {
        int width = 1, height = 1;
        SDL_GetWindowSize(m_window.get(), &width, &height);
        // Aims at the middle of a unit, so the ends are not touched: in a width of 100, unit 0
        // gives 0.005 and unit 99 gives 0.995.
        const auto fraction = [](int unit, int side) { return (static_cast<float>(unit) + 0.5f) / std::max(side, 1); };
        // Going through fractions covers displays where units and pixels differ: unit 100 of 400
        // is 0.25125, which is pixel 201 of a viewport 800 wide. The vertical one is turned over
        // to count from the bottom.
        return Scaled(Viewport::Size(), {fraction(x, width), 1 - fraction(y, height)});
    }

    void SizeViewport() const {
        int width = 0, height = 0;
        // The drawable size is in pixels, unlike the window size that ScreenPoint uses.
        SDL_GL_GetDrawableSize(m_window.get(), &width, &height);
        Viewport::Resize(width, height);
    }

    void Present() {
        // Comes before the test for a minimized window, so it happens in frames that draw nothing
        // too.
        m_renderer.Sweep();
        if (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_MINIMIZED) return;
        Draw();
        SDL_GL_SwapWindow(m_window.get());
        // Offscreen nothing else hands the frame to the driver's rasterizer, which draws it while the next frame is
        // made; the driver holds the next one back when it falls behind. Waiting for it here would leave the two
        // taking turns.
        if (IsOffscreen()) glFlush();
    }

    void Draw() {
        PaintScenes(m_list);
        m_renderer.Draw(m_list);
        // The list is kept from one drawing to the next and must be empty when PaintScenes fills
        // it again.
        m_list.Clear();
    }

    // Each of the first three needs the one before it, and the renderer is built once a context is
    // current. Destruction runs the other way, so the renderer goes while the context still
    // exists.
    Video m_video;
    NativeWindow m_window;
    Context m_context;
    gl::Renderer m_renderer;
    DrawList m_list;
};

}  // namespace

Ref<Window> Window::Open(WindowSettings settings) {
    return Make<SdlWindow>(settings);
}
