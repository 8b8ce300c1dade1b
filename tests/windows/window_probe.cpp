// SPDX-License-Identifier: GPL-3.0-or-later
// Works a running program's top-level window through the Windows API, for the end-to-end
// run of the Windows program (tests/windows/gui_e2e.sh). The window is the first visible
// top-level one whose caption starts with TITLE.
//
//   window_probe wait TITLE SECONDS     waits for it; prints its frame and client area
//   window_probe gone TITLE SECONDS     waits until no such window is left
//   window_probe key TITLE KEYS         brings it to the front, types KEYS: "f1", "ctrl+a"
//   window_probe click TITLE X Y        left click at X, Y of its client area
//   window_probe hittest TITLE          asks it (WM_NCHITTEST) what lies at points of its frame;
//                                       fails if an edge or corner answers as a resize border
//   window_probe show TITLE STATE       minimize, maximize or restore, and waits for the state
//
// Exit code 0 when the action was done and checked, 1 otherwise (with a line on stderr).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring widen(const char* text) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring out(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), n);
    return out;
}

HWND findWindow(const std::wstring& prefix) {
    struct Search {
        std::wstring prefix;
        HWND found = nullptr;
    } search{prefix};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (!IsWindowVisible(hwnd)) return TRUE;
            wchar_t title[512] = {};
            GetWindowTextW(hwnd, title, 512);
            if (std::wcsncmp(title, s->prefix.c_str(), s->prefix.size()) != 0) return TRUE;
            s->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

template <typename Done>
bool waitFor(double seconds, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

int fail(const char* what) {
    std::fprintf(stderr, "window_probe: %s\n", what);
    return 1;
}

void printPlace(HWND hwnd) {
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    std::printf("frame %ld %ld %ld %ld client %ld %ld %ld %ld\n", frame.left, frame.top,
                frame.right - frame.left, frame.bottom - frame.top, origin.x, origin.y,
                client.right, client.bottom);
}

bool bringToFront(HWND hwnd) {
    SetForegroundWindow(hwnd);
    return waitFor(5, [hwnd] { return GetForegroundWindow() == hwnd; });
}

void sendKey(WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

// "ctrl+a", "f1", "shift+ctrl+p": modifiers held around one key.
bool typeKeys(const std::string& keys) {
    std::vector<WORD> held;
    std::string rest = keys;
    for (std::size_t plus; (plus = rest.find('+')) != std::string::npos;) {
        const std::string mod = rest.substr(0, plus);
        rest = rest.substr(plus + 1);
        if (mod == "ctrl")
            held.push_back(VK_CONTROL);
        else if (mod == "shift")
            held.push_back(VK_SHIFT);
        else if (mod == "alt")
            held.push_back(VK_MENU);
        else
            return false;
    }
    WORD vk = 0;
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(rest[0])));
    else if ((rest[0] == 'f' || rest[0] == 'F') && rest.size() <= 3)
        vk = static_cast<WORD>(VK_F1 + std::atoi(rest.c_str() + 1) - 1);
    else
        return false;
    for (WORD mod : held) sendKey(mod, false);
    sendKey(vk, false);
    sendKey(vk, true);
    for (auto it = held.rbegin(); it != held.rend(); ++it) sendKey(*it, true);
    return true;
}

bool isResizeCode(LRESULT code) {
    return code >= HTLEFT && code <= HTBOTTOMRIGHT;
}

struct Probe {
    const char* name;
    LRESULT code;
};

// What the window answers at a point of each edge and corner of its frame, one pixel inside.
std::vector<Probe> frameHits(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const LONG midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    const struct {
        const char* name;
        LONG x, y;
    } points[] = {{"left", r.left + 1, midY},
                  {"right", r.right - 2, midY},
                  {"top", midX, r.top + 1},
                  {"bottom", midX, r.bottom - 2},
                  {"top-left", r.left + 1, r.top + 1},
                  {"top-right", r.right - 2, r.top + 1},
                  {"bottom-left", r.left + 1, r.bottom - 2},
                  {"bottom-right", r.right - 2, r.bottom - 2}};
    std::vector<Probe> hits;
    for (const auto& p : points)
        hits.push_back({p.name, SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y))});
    return hits;
}

// A resizable window of the probe's own: the same question must find resize borders there,
// or the answers from the program's window would prove nothing.
bool resizableWindowAnswersResize() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"TepidexProbeResizable";
    RegisterClassW(&cls);
    HWND own = CreateWindowExW(0, cls.lpszClassName, L"probe", WS_OVERLAPPEDWINDOW, 40, 40, 300,
                               200, nullptr, nullptr, cls.hInstance, nullptr);
    if (!own) return false;
    bool all = true;
    for (const Probe& hit : frameHits(own)) {
        std::printf("control %s %ld\n", hit.name, static_cast<long>(hit.code));
        all = all && isResizeCode(hit.code);
    }
    DestroyWindow(own);
    return all;
}

bool inState(HWND hwnd, const std::string& state) {
    if (state == "minimize") return IsIconic(hwnd);
    if (state == "maximize") return IsZoomed(hwnd);
    return !IsIconic(hwnd) && !IsZoomed(hwnd);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) return fail("usage: window_probe ACTION TITLE [ARGS]");
    const std::string action = argv[1];
    const std::wstring title = widen(argv[2]);

    if (action == "wait" || action == "gone") {
        const double seconds = argc > 3 ? std::atof(argv[3]) : 30;
        const bool want = action == "wait";
        HWND hwnd = nullptr;
        if (!waitFor(seconds, [&] { return ((hwnd = findWindow(title)) != nullptr) == want; }))
            return fail(want ? "no such window" : "the window is still there");
        if (want) printPlace(hwnd);
        return 0;
    }

    HWND hwnd = findWindow(title);
    if (!hwnd) return fail("no such window");

    if (action == "key" && argc == 4) {
        if (!bringToFront(hwnd)) return fail("the window did not come to the front");
        return typeKeys(argv[3]) ? 0 : fail("unknown keys");
    }
    if (action == "click" && argc == 5) {
        if (!bringToFront(hwnd)) return fail("the window did not come to the front");
        POINT at{std::atoi(argv[3]), std::atoi(argv[4])};
        ClientToScreen(hwnd, &at);
        SetCursorPos(at.x, at.y);
        INPUT press[2]{};
        press[0].type = press[1].type = INPUT_MOUSE;
        press[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        press[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, press, sizeof(INPUT));
        return 0;
    }
    if (action == "hittest") {
        if (!resizableWindowAnswersResize())
            return fail("a resizable window of the probe's own shows no resize border");
        bool fixed = true;
        for (const Probe& hit : frameHits(hwnd)) {
            std::printf("window %s %ld\n", hit.name, static_cast<long>(hit.code));
            fixed = fixed && !isResizeCode(hit.code);
        }
        return fixed ? 0 : fail("an edge of the window answers as a resize border");
    }
    if (action == "show" && argc == 4) {
        const std::string state = argv[3];
        const int command = state == "minimize"   ? SW_MINIMIZE
                            : state == "maximize" ? SW_MAXIMIZE
                            : state == "restore"  ? SW_RESTORE
                                                  : -1;
        if (command < 0) return fail("unknown state");
        ShowWindow(hwnd, command);
        if (!waitFor(10, [&] { return inState(hwnd, state); })) return fail("state not reached");
        printPlace(hwnd);
        return 0;
    }
    return fail("unknown action");
}
