// Runs the built program as the user would: empty home, settings and data
// folders, the window waited for, looked at, and closed by a close request
// of the display.

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/GeoPolyMesh.h"
#include "geometry/Geometry.h"
#include "platform/Profile.h"
#include "project/DivPart.h"
#include "project/Model.h"
#include "project/Project.h"
#include "project/ProjectFile.h"
#include "support/TempDir.h"

// Last: Xlib's macros (None, Bool, Status) clash with the test framework.
#include <X11/Xutil.h>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "X11Windows.h"

namespace {

constexpr int kWaitSeconds = 30;
const char* const kTitle = "Untitled - Carvenna 4";

// The program as a child whose standard error the test reads.
class Child {
public:
    Child(const std::vector<std::string>& env, const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            for (const std::string& e : env)
                putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> argv{const_cast<char*>(KV4_PROGRAM)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(KV4_PROGRAM, argv.data());
            _exit(127);
        }
        close(fds[1]);
        m_fd = fds[0];
    }
    ~Child() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            close(m_fd);
    }

    // Reads standard error until a line holds text (true) or, when text is
    // empty, until the child closes it; at most until the deadline.
    bool ReadUntil(const std::string& text, std::chrono::steady_clock::time_point deadline) {
        while (true) {
            if (!text.empty() && m_output.find(text) != std::string::npos)
                return true;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[4096];
            const ssize_t n = read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return text.empty();  // closed: the program ended
            m_output.append(buffer, static_cast<size_t>(n));
        }
    }
    // The exit status once the child ended; -1 when it did not end normally.
    int Wait() {
        int status = 0;
        if (waitpid(m_pid, &status, 0) != m_pid)
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& Output() const { return m_output; }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    std::string m_output;
};

// Saves what the window shows; the number of distinct colours in it, and
// in *marked the number of pixels near RGB(255, 0, 128).
size_t SaveWindowPicture(Display* display, Window window, const std::string& name, int* marked = nullptr) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &x, &y, &child);
    XImage* image =
        XGetImage(display, attributes.root, x, y, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    std::filesystem::create_directories(KV4_SCREENSHOT_DIR);
    const std::string path = std::string(KV4_SCREENSHOT_DIR) + "/" + name + ".png";
    std::set<unsigned long> colours;
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (file && png && info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(static_cast<size_t>(image->width) * 3);
        for (int j = 0; j < image->height; ++j) {
            for (int i = 0; i < image->width; ++i) {
                const unsigned long pixel = XGetPixel(image, i, j);
                colours.insert(pixel);
                row[i * 3] = static_cast<png_byte>((pixel & image->red_mask) >> 16);
                row[i * 3 + 1] = static_cast<png_byte>((pixel & image->green_mask) >> 8);
                row[i * 3 + 2] = static_cast<png_byte>(pixel & image->blue_mask);
                if (marked && row[i * 3] > 230 && row[i * 3 + 1] < 40 && row[i * 3 + 2] > 100 &&
                    row[i * 3 + 2] < 160)
                    ++*marked;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    if (file)
        std::fclose(file);
    XDestroyImage(image);
    return colours.size();
}

TEST(Program, OpensOnEmptyFoldersAndStoresItsPlacementWhenClosed) {
    ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under xvfb-run";
    TempDir dir;
    std::filesystem::create_directories(dir.File("home"));
    std::filesystem::create_directories(dir.File("config"));
    std::filesystem::create_directories(dir.File("data"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);

    Child child({"HOME=" + dir.File("home"), "KV4_CONFIG_DIR=" + dir.File("config"),
                 "KV4_DATA_ROOT=" + dir.File("data"), "KV4_TRACE=1", "XDG_CONFIG_HOME=" + dir.File("home")},
                {});
    ASSERT_TRUE(child.ReadUntil("main window shown", deadline)) << child.Output();

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    const Window window = FindWindow(display, DefaultRootWindow(display), kTitle);
    ASSERT_NE(0u, window) << "no window titled " << kTitle;
    // Menu bar, tool bar buttons and status bar give many colours; an
    // empty or black window a handful.
    EXPECT_GT(SaveWindowPicture(display, window, "program_start"), 8u);

    SendCloseRequest(display, window);
    XCloseDisplay(display);
    ASSERT_TRUE(child.ReadUntil(std::string(), deadline)) << child.Output();
    EXPECT_EQ(0, child.Wait()) << child.Output();

    CProfile profile(dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini");
    ASSERT_EQ(1, profile.Load());
    for (const char* entry : {"Left", "Top", "Right", "Bottom", "Maximize"})
        EXPECT_EQ(1, profile.HasEntry("Window", entry)) << entry;
    EXPECT_EQ(1, profile.GetProfileInt("Window", "Maximize", 0));
    EXPECT_GT(profile.GetProfileInt("Window", "Right", 0), profile.GetProfileInt("Window", "Left", 0));
    EXPECT_EQ(1, profile.HasEntry("Machine", "Printer"));
}

// A project of a 40 x 30 x 10 box (model and its one part).
void WriteBoxProject(const std::string& path) {
    auto box = [] {
        auto mesh = std::make_unique<CGeoPolyMesh>();
        mesh->vertices.SetSize(8);
        for (int i = 0; i < 8; ++i)
            mesh->vertices[i] = CVector(i & 1 ? 40.0 : 0.0, i & 2 ? 30.0 : 0.0, i & 4 ? 10.0 : 0.0);
        const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        mesh->faces.ResetEmpty(12);
        for (int f = 0; f < 12; ++f)
            *mesh->faces.GetAt(f) = CGeoIndexFace(3, faces[f][0], faces[f][1], faces[f][2], 0);
        return mesh;
    };
    CProject project;
    project.m_machineId = 121;  // the machine a fresh start selects: no change to report
    CModel& model = *project.GetModel();
    model.m_materialName = "Styrenefoam";  // the sample library's first material
    model.GetGeometry()->Add(box().release());
    model.GetGeometry()->UpdateBox();
    auto part = std::make_unique<CDivPart>();
    part->GetPartModelGeometry()->Add(box().release());
    part->GetPartModelGeometry()->UpdateBox();
    model.GetParts()->Add(std::move(part));
    ASSERT_EQ(1, SaveProjectFile(project, path));
}

class ProgramView : public ::testing::TestWithParam<int> {};

// The project named on the command line in the main view, drawn with the
// OpenGL engine (GL 1) or the software engine (GL 0): the wire colour of the
// profile shows the model.
TEST_P(ProgramView, OpensTheProjectOfTheCommandLineInTheView) {
    ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under xvfb-run";
    const int gl = GetParam();
    TempDir dir;
    for (const char* folder : {"home", "config", "data"})
        std::filesystem::create_directories(dir.File(folder));
    const std::string project = dir.File("box.kvs");
    WriteBoxProject(project);
    {
        CProfile profile(dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini");
        profile.WriteProfileInt("ViewOption", "GL", gl);
        profile.WriteProfileInt("ViewOption", "WireColor", 0x8000FF);
        ASSERT_EQ(1, profile.Save());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    Child child({"HOME=" + dir.File("home"), "KV4_CONFIG_DIR=" + dir.File("config"),
                 "KV4_DATA_ROOT=" + dir.File("data"), "KV4_TRACE=1", "XDG_CONFIG_HOME=" + dir.File("home")},
                {project});
    if (!child.ReadUntil("main window shown", deadline)) {
        // What stopped the start: the screen as it is.
        if (Display* display = XOpenDisplay(nullptr)) {
            SaveWindowPicture(display, DefaultRootWindow(display), "program_project_stuck");
            XCloseDisplay(display);
        }
        FAIL() << child.Output();
    }

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    const std::string title = "box.kvs - Carvenna 4";
    Window window = 0;
    int marked = 0;
    // The draw ends some time after the window shows: look until the model does.
    while (std::chrono::steady_clock::now() < deadline) {
        if (!window)
            window = FindWindow(display, DefaultRootWindow(display), title);
        marked = 0;
        if (window)
            SaveWindowPicture(display, window, gl ? "program_project_gl" : "program_project_soft", &marked);
        if (marked > 50)
            break;
        pollfd none{-1, 0, 0};
        poll(&none, 0, 100);
    }
    ASSERT_NE(0u, window) << "no window titled " << title << "\n" << child.Output();
    EXPECT_GT(marked, 50) << child.Output();
    XCloseDisplay(display);
    // Opening fits the project to the machine and marks it modified, so a
    // close would ask to save: the child is ended when the test ends.
}

INSTANTIATE_TEST_SUITE_P(Engines, ProgramView, ::testing::Values(1, 0));

// Fresh home, settings and data folders for one start.
struct FreshFolders {
    FreshFolders() {
        for (const char* folder : {"home", "config", "data"})
            std::filesystem::create_directories(dir.File(folder));
    }
    std::vector<std::string> Env() const {
        return {"HOME=" + dir.File("home"), "KV4_CONFIG_DIR=" + dir.File("config"),
                "KV4_DATA_ROOT=" + dir.File("data"), "KV4_TRACE=1", "XDG_CONFIG_HOME=" + dir.File("home")};
    }
    std::string Profile() const { return dir.File("config") + "/Veltor KS Corporation/Carvenna 4.ini"; }
    TempDir dir;
};

// Closes the window as a window manager does and waits for the program's
// end: its exit status (-1 when it did not end by the deadline).
int CloseAndWait(Child& child, const std::string& title, std::chrono::steady_clock::time_point deadline) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    const Window window = FindWindow(display, DefaultRootWindow(display), title);
    if (window)
        SendCloseRequest(display, window);
    XCloseDisplay(display);
    if (!window || !child.ReadUntil(std::string(), deadline))
        return -1;
    return child.Wait();
}

// A first start has the OpenGL engine every time, however late the toolkit
// realises the view's canvas, and keeps OpenGL for the next start; the
// warning sound setting names the sound that ships beside the program.
TEST(FirstStart, EveryStartOnFreshFoldersDrawsWithOpenGL) {
    ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under xvfb-run";
    const std::string programFolder = std::filesystem::path(KV4_PROGRAM).parent_path().string();
    constexpr int kStarts = 20;
    for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        FreshFolders fresh;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
        Child child(fresh.Env(), {});
        ASSERT_TRUE(child.ReadUntil("main window shown", deadline)) << child.Output();
        // The canvas may be realised after the window shows: its context
        // then comes with it.
        EXPECT_TRUE(child.ReadUntil("view engine: OpenGL", deadline)) << child.Output();
        EXPECT_EQ(std::string::npos, child.Output().find("no OpenGL context")) << child.Output();
        ASSERT_EQ(0, CloseAndWait(child, kTitle, deadline)) << child.Output();
        CProfile profile(fresh.Profile());
        ASSERT_EQ(1, profile.Load());
        EXPECT_EQ(1, profile.GetProfileInt("ViewOption", "GL", 0));
        const std::string beep = profile.GetProfileString("Preference", "BeepFile", "");
        EXPECT_EQ(programFolder + "/beep.wav", beep);
        EXPECT_TRUE(std::filesystem::is_regular_file(beep)) << beep;
        if (HasFailure())
            break;
    }
}

// Presses key (with Control when control) through the display's test
// extension, as the keyboard does.
void PressKey(Display* display, KeySym key, bool control) {
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display, key);
    if (control)
        XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
    XFlush(display);
}

// File > Open on a first start opens in the data folder's "Sample", where
// the sample model and the sample project lie (the picture is saved to be
// looked at).
TEST(FirstStart, FileOpenShowsTheSamples) {
    ASSERT_NE(nullptr, std::getenv("DISPLAY")) << "run under xvfb-run";
    FreshFolders fresh;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
    Child child(fresh.Env(), {});
    ASSERT_TRUE(child.ReadUntil("main window shown", deadline)) << child.Output();
    const std::string sample = fresh.dir.File("data") + "/Veltor KS Corporation/Carvenna 4/Sample";
    for (const char* name : {"dome_plate.stl", "dome_plate.kvs"})
        EXPECT_TRUE(std::filesystem::is_regular_file(sample + "/" + name)) << name;

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(nullptr, display);
    const Window main = FindWindow(display, DefaultRootWindow(display), kTitle);
    ASSERT_NE(0u, main);
    // Keys go to the window under the pointer (no window manager here).
    XWindowAttributes attributes;
    XGetWindowAttributes(display, main, &attributes);
    int x = 0, y = 0;
    Window below;
    XTranslateCoordinates(display, main, attributes.root, attributes.width / 2, attributes.height / 2, &x, &y,
                          &below);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    // The first key of a start only puts the splash screen away.
    PressKey(display, XK_Shift_L, false);
    Window open = 0;
    while (!open && std::chrono::steady_clock::now() < deadline) {
        PressKey(display, XK_o, true);
        for (int i = 0; i < 20 && !open; ++i) {
            pollfd none{-1, 0, 0};
            poll(&none, 0, 100);
            open = FindWindow(display, DefaultRootWindow(display), "Open");
        }
    }
    ASSERT_NE(0u, open) << "no file dialog titled Open\n" << child.Output();
    // The dialog lists the folder some time after it shows: until its
    // picture stops changing.
    size_t previous = 0, colours = 0;
    for (int same = 0; same < 3 && std::chrono::steady_clock::now() < deadline;) {
        pollfd none{-1, 0, 0};
        poll(&none, 0, 200);
        colours = SaveWindowPicture(display, open, "first_start_file_open");
        same = colours == previous ? same + 1 : 0;
        previous = colours;
    }
    EXPECT_GT(colours, 8u);
    SendCloseRequest(display, open);
    XCloseDisplay(display);
    EXPECT_EQ(0, CloseAndWait(child, kTitle, deadline)) << child.Output();
}

}  // namespace
