# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built Tepidex on a real X server the way a user does, and reads what the
screen shows through the accessibility tree (AT-SPI), as a screen reader would.

Run by e2e.sh inside a private D-Bus session with DISPLAY set; not meant to be run alone.
Usage: e2e_driver.py TEPIDEX_BINARY OUTPUT_DIR

Input goes through xdotool (XTEST: real key and button events). There is no window
manager, so a window gets the keyboard by a click on it, as Qt activates a window that
is clicked. Every wait polls with a deadline; nothing relies on a fixed pause.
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
    def __init__(self, binary, outdir):
        self.binary = binary
        self.outdir = outdir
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
        path = os.path.join(self.outdir, f"e2e-{self.shots}-{name}.png")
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
        value_before = ambient.queryValue().currentValue
        self.key("Up")
        self.wait_for_name(labels["mortemenos"], "17:54 - do +1º dia", "-30 % caption after Up")
        self.wait_for_name(labels["t_ambientedisplay"], "2,3 ºC", "ambient caption after Up")
        expect_equal("central caption after Up", labels["morte"].name, "16:34 - do +1º dia")
        value_after = ambient.queryValue().currentValue
        if abs(value_after - value_before) != 1:
            raise Failure(
                f"the ambient scroll bar moved from {value_before} to {value_after}, not one step"
            )
        self.screenshot("ambient-up")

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
        self.activate_main(labels["morte"])
        self.key("ctrl+s")
        try:
            code = self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {TIMEOUT:.0f} s after Ctrl+S")
        if code != 0:
            raise Failure(f"the program ended with exit code {code} after Ctrl+S")
        log("the program ended with exit code 0 after Ctrl+S")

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


def main(driver_class=Driver):
    binary, outdir = sys.argv[1], sys.argv[2]
    driver = driver_class(binary, outdir)
    try:
        driver.run()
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
