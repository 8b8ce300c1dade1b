# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built Tepidex on a real X server the way a user does, and reads what the
screen shows through the accessibility tree (AT-SPI), as a screen reader would.

Run by e2e.sh inside a private D-Bus session with DISPLAY set; not meant to be run alone.
Usage: e2e_driver.py TEPIDEX_BINARY OUTPUT_DIR [plain|wm]

Input goes through xdotool (XTEST: real key and button events). In the plain run there is
no window manager, so a window gets the keyboard by a click on it, as Qt activates a window
that is clicked; the wm run has openbox. Every wait polls with a deadline; nothing relies
on a fixed pause.
"""

import os
import subprocess
import sys
import time
import traceback

import pyatspi

MAIN_TITLE = "ALBRENO - ESTIMATIVA DO TEMPO DE MORTE, ATRAVÉS DA ANÁLISE DO ESFRIAMENTO CORPORAL"
AUTHOR_TITLE = (
    "ALBRENO Estimativa do tempo de morte, através da análise do esfriamento corporal "
    "e sua importância pericial. "
)
HELP_TITLE = "Form3"
ABOUT_TITLE = "Sobre o Aplicativo"
SYSINFO_MESSAGE = "System Information Is Unavailable At This Time"

# The run uses the users' locale: captions carry a decimal comma.
START_CAPTIONS = {
    "morte": "16:34 - do +1º dia",
    "mortemais": "15:14 - do +1º dia",
    "mortemenos": "17:53 - do +1º dia",
    "t_ambientedisplay": "2,2 ºC",
}

# Keyboard focus order from the "Autor" button on, by accessible name.
TAB_ORDER = [
    "Sair",
    "Dia e hora da 1ª aferição",
    "Dia e hora da 2ª aferição",
    "Hora provável da morte",
    "Hora provável da morte +30%",
    "Hora provável da morte -30%",
    "Ajuda",
    "Local da aferição corporal",
    "Temperatura ambiente",
]

TIMEOUT = 15.0  # seconds for any one thing to show up on screen


class Failure(Exception):
    pass


class Driver:
    def __init__(self, binary, outdir, scenario):
        self.binary = binary
        self.outdir = outdir
        self.scenario = scenario
        self.proc = None
        self.app = None
        self.shots = 0

    # --- plumbing -------------------------------------------------------------------

    def wait_for(self, what, probe, timeout=TIMEOUT):
        """Polls probe() until it returns something true; returns that value."""
        deadline = time.monotonic() + timeout
        last_error = None
        while time.monotonic() < deadline:
            if self.proc is not None and self.proc.poll() is not None:
                code = self.proc.returncode
                raise Failure(f"the program ended (exit {code}) while waiting for {what}")
            try:
                value = probe()
                if value:
                    return value
            except Exception as error:  # objects vanish while windows open and close
                last_error = error
            time.sleep(0.05)
        detail = f" (last error: {last_error})" if last_error else ""
        raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")

    def wait_for_name(self, node, expected, what):
        seen = []

        def probe():
            seen[:] = [node.name]
            return seen[0] == expected

        try:
            self.wait_for(f"{what} to read {expected!r}", probe)
        except Failure as failure:
            raise Failure(f"{failure}; it reads {seen[0] if seen else None!r}") from None

    def screenshot(self, name):
        self.shots += 1
        path = os.path.join(self.outdir, f"e2e-{self.scenario}-{self.shots}-{name}.png")
        subprocess.run(["import", "-window", "root", path], check=True, timeout=30)
        log(f"screenshot {path}")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, timeout=30)

    def xdotool_out(self, *args):
        done = subprocess.run(
            ["xdotool", *args], check=True, capture_output=True, text=True, timeout=30
        )
        return done.stdout

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def click(self, accessible):
        """A real left click in the middle of the control, at its place on the screen."""
        ext = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if ext.width <= 0 or ext.height <= 0:
            raise Failure(f"{describe(accessible)} has no area on screen to click")
        x, y = ext.x + ext.width // 2, ext.y + ext.height // 2
        # XTEST events reach the server in order, so the move lands before the press.
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    # --- reading the accessibility tree ----------------------------------------------

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        return None

    def windows(self):
        return [w for w in self.app if w is not None]

    def window(self, title):
        """The shown top-level window with this exact title, or None."""
        for w in self.windows():
            if w.name == title and showing(w):
                return w
        return None

    def all_in(self, root, predicate):
        found = []

        def walk(node):
            if node is None:
                return
            if predicate(node):
                found.append(node)
            for child in node:
                walk(child)

        walk(root)
        return found

    def one_in(self, root, role, name):
        """The one control of this role and accessible name under root."""
        found = self.all_in(root, lambda n: n.getRole() == role and n.name == name)
        if len(found) != 1:
            raise Failure(f"expected exactly one {role} named {name!r}, found {len(found)}")
        return found[0]

    def focused_name(self, root):
        found = self.all_in(root, lambda n: n.getState().contains(pyatspi.STATE_FOCUSED))
        return found[0].name if len(found) == 1 else None

    # --- the run ----------------------------------------------------------------------

    def start(self):
        # Touching the registry first starts the accessibility bus and its registry in
        # this session; Qt joins that bus only if it is already there when it starts.
        self.wait_for(
            "the AT-SPI registry", lambda: pyatspi.Registry.getDesktop(0).childCount >= 0
        )
        self.proc = subprocess.Popen([self.binary], stdin=subprocess.DEVNULL)
        with open(os.path.join(self.outdir, "e2e-app.pid"), "w") as f:
            f.write(f"{self.proc.pid}\n")
        self.app = self.wait_for("the program on the accessibility bus", self.find_app)
        if self.app.name.lower() != "tepidex":
            raise Failure(f"the application calls itself {self.app.name!r}, not Tepidex")

    def run(self):
        self.start()
        main = self.wait_for("the main window", lambda: self.window(MAIN_TITLE))

        # Startup captions, each on exactly one label.
        labels = {}
        for name, text in START_CAPTIONS.items():
            labels[name] = self.wait_for(
                f"the caption {name} = {text!r}",
                lambda text=text: self.one_in(main, pyatspi.ROLE_LABEL, text),
            )
        ambient = self.one_in(main, pyatspi.ROLE_SCROLL_BAR, "Temperatura ambiente")
        self.screenshot("start")

        # A click on a caption gives the window the keyboard without touching any
        # control; the focus must still be where the program put it at start.
        self.click(labels["morte"])
        self.wait_for("focus on 'Autor' at start", lambda: self.focused_name(main) == "Autor")

        # Tab through the focus order, one key at a time, to the ambient scale.
        for expected in TAB_ORDER:
            self.key("Tab")
            self.wait_for(
                f"focus on {expected!r} after Tab",
                lambda e=expected: self.focused_name(main) == e,
            )

        # Up on the reversed ambient scale: one tenth warmer, the -30 % time one minute later.
        # A screen reader hears the reading in degrees, rising, and the caption with it.
        expect_close("ambient reading at start", ambient.queryValue().currentValue, 2.2)
        expect_equal("ambient description at start", ambient.description, "2,2 ºC")
        self.key("Up")
        self.wait_for_name(labels["mortemenos"], "17:54 - do +1º dia", "-30 % caption after Up")
        self.wait_for_name(labels["t_ambientedisplay"], "2,3 ºC", "ambient caption after Up")
        expect_equal("central caption after Up", labels["morte"].name, "16:34 - do +1º dia")
        expect_close("ambient reading after Up", ambient.queryValue().currentValue, 2.3)
        expect_equal("ambient description after Up", ambient.description, "2,3 ºC")
        value = self.one_in(main, pyatspi.ROLE_SCROLL_BAR, "Hora provável da morte").queryValue()
        expect_close("central death bar in minutes", value.currentValue, 3874)
        expect_close("death bar maximum", value.maximumValue, 5760)
        self.screenshot("ambient-up")

        # The scroll bars' own menu: Qt's texts, loaded in Portuguese (the view tests read
        # them; Qt does not put this menu in the accessibility tree). Kept as a screenshot.
        def shown_windows():
            found = self.xdotool_out("search", "--onlyvisible", "--pid", str(self.proc.pid))
            return set(found.split())

        before = shown_windows()
        ext = ambient.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.xdotool(
            "mousemove", str(ext.x + ext.width // 2), str(ext.y + ext.height // 2), "click", "3"
        )
        self.wait_for("the scroll bar's menu", lambda: shown_windows() - before)
        self.screenshot("scroll-bar-menu")
        self.key("Escape")
        self.wait_for("the menu to close", lambda: not (shown_windows() - before))

        # A value set through the accessibility interface is a user's set: handlers run.
        ambient.queryValue().currentValue = 5.0
        self.wait_for_name(labels["t_ambientedisplay"], "5 ºC", "ambient caption after AT-SPI set")
        self.wait_for(
            "the central caption to follow the AT-SPI set",
            lambda: labels["morte"].name != "16:34 - do +1º dia",
        )

        # Keys pressed while a thumb is held reach no scale. The ambient dragged past its top
        # is pushed back by the readings above it; then the second reading is dragged past
        # its top while Tab, Up and Page Down are pressed.
        self.key("Home")  # the ambient still has the focus: its thumb goes to the top
        self.wait_for_name(labels["t_ambientedisplay"], "36,4 ºC", "ambient after Home")
        self.drag_past_top(ambient)
        self.wait_for_name(labels["t_ambientedisplay"], "36,4 ºC", "ambient after its drag")
        central = labels["morte"].name
        second = self.one_in(main, pyatspi.ROLE_SCROLL_BAR, "2ª aferição")
        self.drag_past_top(second, keys=("Tab", "Up", "Next"))
        expect_equal("ambient after keys during a drag", labels["t_ambientedisplay"].name,
                     "36,4 ºC")
        expect_equal("central caption after keys during a drag", labels["morte"].name, central)
        self.screenshot("keys-during-drag")

        # The companion windows by their shortcuts, each from the main window.
        self.key("F1")
        self.wait_for(f"the help window {HELP_TITLE!r}", lambda: self.window(HELP_TITLE))
        self.screenshot("help")

        self.activate_main(labels["morte"])
        self.key("ctrl+a")
        self.wait_for("the author window", lambda: self.window(AUTHOR_TITLE))
        self.screenshot("author")

        self.activate_main(labels["morte"])
        self.key("ctrl+p")
        about = self.wait_for(
            f"the about window {ABOUT_TITLE!r}", lambda: self.window(ABOUT_TITLE)
        )
        self.screenshot("about")

        # "System Info..." has no registry to ask on this system and says so.
        self.click(self.one_in(about, pyatspi.ROLE_PUSH_BUTTON, "System Info..."))
        box = self.wait_for("the system-information message box", self.message_box)
        self.screenshot("sysinfo")
        self.click(self.one_in(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        self.wait_for("the message box to close", lambda: self.message_box() is None)

        # Ctrl+S ends the program at once, companion windows and all.
        self.ends_with_ctrl_s(labels["morte"])

    def drag_past_top(self, bar, keys=()):
        """Presses the thumb of a vertical bar near its top, drags it above the bar, presses
        keys while still holding the button, and releases."""
        ext = bar.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        x = ext.x + ext.width // 2
        # The thumb of a scale near its top end sits just below the top arrow, which is as
        # tall as the bar is wide.
        value = bar.queryValue()
        if value.maximumValue - value.currentValue > 0.05 * (value.maximumValue - value.minimumValue):
            raise Failure(f"{describe(bar)} is not near its top end: {value.currentValue}")
        y = ext.y + ext.width + 6
        self.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        for dy in (10, 30, 60, 100):
            self.xdotool("mousemove", str(x), str(y - dy))
        # Without --clearmodifiers: it would release the held button before each key.
        for k in keys:
            self.xdotool("key", k)
        self.xdotool("mouseup", "1")
        # The program handles input in the order it came: once a Tab typed after the release
        # has moved the focus off the dragged scale, the release and every key held during
        # the drag have been handled too. Shift+Tab puts the focus back, where it stood when
        # the thumb was pressed; a Tab that leaked into the drag leaves it elsewhere.
        main = self.window(MAIN_TITLE)
        self.key("Tab")
        self.wait_for(
            f"a Tab after the release to move the focus off {bar.name!r}",
            lambda: self.focused_name(main) not in (None, bar.name),
        )
        self.key("shift+Tab")
        self.wait_for(
            f"Shift+Tab to bring the focus back to {bar.name!r}",
            lambda: self.focused_name(main) == bar.name,
        )

    def x_window(self, title):
        """The X id of the program's one shown window with this exact title."""
        shown = self.xdotool_out("search", "--onlyvisible", "--pid", str(self.proc.pid)).split()
        ids = [w for w in shown if self.xdotool_out("getwindowname", w).rstrip("\n") == title]
        if len(ids) != 1:
            raise Failure(f"expected one shown X window titled {title!r}, found {ids}")
        return ids[0]

    def frame_place(self, window_id):
        out = self.xdotool_out("getwindowgeometry", "--shell", window_id)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def ends_with_ctrl_s(self, caption):
        self.activate_main(caption)
        self.quit_with_ctrl_s()

    def quit_with_ctrl_s(self):
        """Ctrl+S on the window that has the keyboard: the program ends with exit code 0."""
        self.key("ctrl+s")
        try:
            code = self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {TIMEOUT:.0f} s after Ctrl+S")
        if code != 0:
            raise Failure(f"the program ended with exit code {code} after Ctrl+S")
        log("the program ended with exit code 0 after Ctrl+S")

    def run_under_window_manager(self):
        self.start()
        main = self.wait_for("the main window", lambda: self.window(MAIN_TITLE))
        labels = {
            name: self.wait_for(
                f"the caption {name}", lambda text=text: self.one_in(main, pyatspi.ROLE_LABEL, text)
            )
            for name, text in START_CAPTIONS.items()
        }
        first = self.one_in(main, pyatspi.ROLE_LABEL, "30 ºC")
        ambient = self.one_in(main, pyatspi.ROLE_SCROLL_BAR, "Temperatura ambiente")
        main_id = self.x_window(MAIN_TITLE)
        self.screenshot("start")

        # A drag whose release never reaches the window: the thumb is held, the window is
        # minimised, the button released, the window restored. The drag has ended where it
        # stood, and the other scales take keys again.
        ext = ambient.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.xdotool("mousemove", str(ext.x + ext.width // 2), str(ext.y + 4), "click", "1")
        self.wait_for("the ambient to take the focus", lambda: self.focused_name(main) == "Temperatura ambiente")
        self.key("Home")
        self.wait_for_name(labels["t_ambientedisplay"], "36,4 ºC", "ambient after Home")
        x, y = ext.x + ext.width // 2, ext.y + ext.width + 6
        self.xdotool("mousemove", str(x), str(y), "mousedown", "1")
        for dy in (10, 20, 40):
            self.xdotool("mousemove", str(x), str(y + dy))
        self.wait_for(
            "the held thumb to move the ambient",
            lambda: labels["t_ambientedisplay"].name != "36,4 ºC",
        )
        held_at = labels["t_ambientedisplay"].name
        self.xdotool("windowminimize", main_id)
        self.wait_for(
            "the main window to be minimised",
            lambda: "Iconic" in subprocess.run(
                ["xprop", "-id", main_id, "WM_STATE"], capture_output=True, text=True
            ).stdout,
        )
        self.xdotool("mouseup", "1")
        self.xdotool("windowactivate", main_id)
        self.wait_for(
            "the main window to come back active",
            lambda: self.window(MAIN_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )
        expect_equal("ambient after the drag that lost its release",
                     labels["t_ambientedisplay"].name, held_at)
        self.key("Tab")  # from the ambient to the first reading
        self.wait_for("focus on the first reading", lambda: self.focused_name(main) == "1ª aferição")
        # The ambient at its top pushed the first reading up to 36,6 ºC, a tenth below the
        # axillary reference: a step down moves it.
        expect_equal("first reading before Down", first.name, "36,6 ºC")
        self.key("Down")
        self.wait_for_name(first, "36,5 ºC", "first reading after Down")
        self.screenshot("drag-ended-by-minimise")

        # The author window comes back where the user left it after "Fechar".
        self.activate_main(labels["morte"])
        self.key("ctrl+a")
        author = self.wait_for("the author window", lambda: self.window(AUTHOR_TITLE))
        author_id = self.x_window(AUTHOR_TITLE)
        self.xdotool("windowmove", author_id, "211", "173")
        self.wait_for("the author window to move", lambda: self.frame_place(author_id)[0] != 0)
        left_at = self.frame_place(author_id)
        self.click(self.one_in(author, pyatspi.ROLE_PUSH_BUTTON, "Fechar"))
        self.wait_for("the author window to hide", lambda: self.window(AUTHOR_TITLE) is None)
        self.activate_main(labels["morte"])
        self.key("ctrl+a")
        self.wait_for("the author window again", lambda: self.window(AUTHOR_TITLE))
        back_at = self.wait_for(
            "the author window where it was left",
            lambda: self.frame_place(self.x_window(AUTHOR_TITLE)) == left_at
            and self.frame_place(self.x_window(AUTHOR_TITLE)),
        )
        log(f"author window left at {left_at}, back at {back_at}")
        self.screenshot("author-back")

        # After the system-information message, the keyboard is back on the about window:
        # Esc closes it (Enter would press "System Info..." again, which has the focus).
        self.activate_main(labels["morte"])
        self.key("ctrl+p")
        about = self.wait_for("the about window", lambda: self.window(ABOUT_TITLE))
        self.click(self.one_in(about, pyatspi.ROLE_PUSH_BUTTON, "System Info..."))
        box = self.wait_for("the system-information message box", self.message_box)
        self.click(self.one_in(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        self.wait_for("the message box to close", lambda: self.message_box() is None)
        self.wait_for(
            "the about window to have the keyboard again",
            lambda: self.window(ABOUT_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )
        self.screenshot("about-active-again")
        self.key("Escape")
        self.wait_for("Esc to close the about window", lambda: self.window(ABOUT_TITLE) is None)

        self.ends_with_ctrl_s(labels["morte"])

    def message_box(self):
        """The shown window that holds the system-information message, or None."""
        def says_it(node):
            return SYSINFO_MESSAGE in (node.name, text_of(node))

        for w in self.windows():
            if showing(w) and self.all_in(w, says_it):
                return w
        return None

    def activate_main(self, caption):
        # A companion window may lie over the main one; without a window manager a raise
        # is a plain X request, then the click gives the main window the keyboard.
        shown = self.xdotool_out("search", "--onlyvisible", "--pid", str(self.proc.pid)).split()
        window_ids = [
            w for w in shown if self.xdotool_out("getwindowname", w).rstrip("\n") == MAIN_TITLE
        ]
        if len(window_ids) != 1:
            raise Failure(f"expected one shown X window with the main title, found {window_ids}")
        self.xdotool("windowraise", window_ids[0])
        self.click(caption)
        self.wait_for(
            "the main window to take the keyboard",
            lambda: self.window(MAIN_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )

    def dump(self):
        """The program's accessibility tree, for the log of a failed run."""
        if self.app is None:
            return "(the program never showed up on the accessibility bus)"
        lines = []

        def walk(node, depth):
            if node is None:
                return
            lines.append(f"{'  ' * depth}{describe(node)}")
            for child in node:
                walk(child, depth + 1)

        try:
            walk(self.app, 0)
        except Exception as error:
            lines.append(f"(tree walk stopped: {error})")
        return "\n".join(lines)


STARTED = time.monotonic()


def log(message):
    print(f"[{time.monotonic() - STARTED:6.2f} s] {message}", flush=True)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def describe(node):
    shown = (pyatspi.STATE_SHOWING, pyatspi.STATE_FOCUSED, pyatspi.STATE_ACTIVE)
    states = [pyatspi.stateToString(s) for s in node.getState().getStates() if s in shown]
    return f"{node.getRoleName()} {node.name!r} {' '.join(states)}"


def expect_equal(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def expect_close(what, actual, expected):
    if abs(actual - expected) > 1e-9:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def main(driver_class=Driver):
    binary, outdir = sys.argv[1], sys.argv[2]
    scenario = sys.argv[3] if len(sys.argv) > 3 else "plain"
    driver = driver_class(binary, outdir, scenario)
    try:
        driver.run_under_window_manager() if scenario == "wm" else driver.run()
    except Exception as failure:
        if not isinstance(failure, Failure):
            traceback.print_exc()
        print(f"FAIL: {failure}", file=sys.stderr)
        try:
            driver.screenshot("failure")
        except Exception as error:
            print(f"(no failure screenshot: {error})", file=sys.stderr)
        print(driver.dump(), file=sys.stderr)
        return 1
    finally:
        if driver.proc is not None and driver.proc.poll() is None:
            driver.proc.kill()
            driver.proc.wait()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
