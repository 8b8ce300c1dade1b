# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the nomogram window of the built Tepidex with the keyboard only and reads its
result back through the accessibility tree.

Run by e2e.sh (third argument e2e_nomogram_driver.py) inside a private D-Bus session with
DISPLAY set. Usage: e2e_nomogram_driver.py TEPIDEX_BINARY OUTPUT_DIR
"""

import subprocess
import sys

import pyatspi

from e2e_driver import MAIN_TITLE, Driver, Failure, expect_equal, log, main, showing, text_of

NOMOGRAM_TITLE = "Nomograma de Henssge"
HELP_TITLE = "Ajuda — Nomograma de Henssge"
QUESTION_TITLE = "Tepidex"

# Tr 31.41 °C, Ta 20 °C, 70 kg, cf 1, read at 06:00 on 13/03/2025: 9.997 h ± 2.8 h.
VERDICT = (
    "Conclusão: morte entre 12/03/2025 17:12 e 12/03/2025 22:49 (7,2 a 12,8 h antes da 1ª "
    "leitura)."
)
WEIGHT_ERROR = (
    "Peso do corpo: 300 está fora do intervalo; digite um número de 1 a 250 kg, com até 1 casa "
    "decimal."
)
INTERVAL = "Morte entre 12/03/2025 17:12 e 12/03/2025 22:49."
CHECKLIST_FEVER = "Suspeita de hipotermia ou de febre no momento da morte"
SIGNS_TAB = "Sinais no local"
# Two findings at the scene, each examined at its own moment: re-established rigor at 02:00
# (death not more than 8 h before: from 18:00) and no contraction at the corner of the mouth
# at 01:00 (death at least 3 h before: until 22:00). Both narrow the nomogram's 17:12-22:49.
SIGNS = (
    # criterion, the key that picks its result, the result, the moment of examination
    ("Restabelecimento da rigidez após rompida", "r", "restabelece-se", "130320250200"),
    ("Excitabilidade elétrica no canto da boca", "s", "sem contração", "130320250100"),
)
SIGNS_VERDICT = "Conclusão: morte entre 12/03/2025 18:11 e 12/03/2025 21:50"
READING_MOMENT = "Data e hora da leitura retal"
# The same case read on 12/05/2024 09:30: the interval moves with the reading.
MAY_VERDICT = "Conclusão: morte entre 11/05/2024 20:42 e 12/05/2024 02:19"


def is_nomogram_title(name):
    """The window's title, maybe with the case's number and file, and "*" while it has changes
    not saved."""
    name = name[:-1] if name.endswith("*") else name
    return name == NOMOGRAM_TITLE or name.startswith(NOMOGRAM_TITLE + " — ")


class NomogramDriver(Driver):
    def focused(self, root):
        """The one focused control. The tab of the page it is on also reports the focus, and
        so does the item last chosen in a combo box's list after the focus has left it."""
        found = self.all_in(
            root,
            lambda n: n.getState().contains(pyatspi.STATE_FOCUSED)
            and n.getRole() not in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LIST_ITEM),
        )
        return found[0] if len(found) == 1 else None

    def focused_name(self, root):
        node = self.focused(root)
        return node.name if node is not None else None

    def focused_row(self, root):
        """The criterion whose result box has the focus: a combo box is named by its choice,
        and its label, the criterion, stands before it and is its label for screen readers."""
        box = self.focused(root)
        if box is None or box.getRole() != pyatspi.ROLE_COMBO_BOX:
            return None
        label = box.parent.getChildAtIndex(box.getIndexInParent() - 1)
        targets = [
            r.getTarget(0)
            for r in label.getRelationSet()
            if r.getRelationType() == pyatspi.RELATION_LABEL_FOR and r.getNTargets() == 1
        ]
        return label.name if targets and targets[0].getRole() == pyatspi.ROLE_COMBO_BOX else None

    def label_starting(self, root, prefix):
        found = self.all_in(
            root,
            lambda n: n.getRole() == pyatspi.ROLE_LABEL and (n.name or "").startswith(prefix),
        )
        return found[0] if len(found) == 1 else None

    def window(self, title):
        if title != NOMOGRAM_TITLE:
            return super().window(title)
        shown = [w for w in self.nomogram_windows() if showing(w)]
        return shown[0] if len(shown) == 1 else None

    def x_window(self, title):
        """As the base driver's, but the nomogram window's title goes on with the case's
        number and file once a case is opened or saved ("Nomograma de Henssge — caso.json")."""
        if title != NOMOGRAM_TITLE:
            return super().x_window(title)
        shown = self.xdotool_out("search", "--onlyvisible", "--pid", str(self.proc.pid)).split()
        ids = [
            w
            for w in shown
            if is_nomogram_title(self.xdotool_out("getwindowname", w).rstrip("\n"))
        ]
        if len(ids) != 1:
            raise Failure(f"expected one shown nomogram window, found {ids}")
        return ids[0]

    def focus_window(self, title):
        """Without a window manager nobody gives a new window the keyboard: ask X for it."""
        window_id = self.x_window(title)
        self.xdotool("windowraise", window_id)
        self.xdotool("windowfocus", "--sync", window_id)
        return window_id

    def nomogram_windows(self):
        return [w for w in self.windows() if is_nomogram_title(w.name or "")]

    def open_nomogram(self):
        """Starts the program, gives the main window the keyboard with a click on a caption,
        opens the nomogram window with Ctrl+H and gives it the keyboard. Returns both."""
        self.start()
        main_window = self.wait_for("the main window", lambda: self.window(MAIN_TITLE))
        caption = self.wait_for(
            "a caption of the main window",
            lambda: self.one_in(main_window, pyatspi.ROLE_LABEL, "16:34 - do +1º dia"),
        )
        self.click(caption)
        self.wait_for(
            "the main window to take the keyboard",
            lambda: main_window.getState().contains(pyatspi.STATE_ACTIVE),
        )
        self.key("ctrl+h")
        nomogram = self.wait_for("the nomogram window", lambda: self.window(NOMOGRAM_TITLE))
        self.focus_window(NOMOGRAM_TITLE)
        self.wait_for(
            "the nomogram window to take the keyboard",
            lambda: nomogram.getState().contains(pyatspi.STATE_ACTIVE),
        )
        return main_window, nomogram

    def run(self):
        main_window, nomogram = self.open_nomogram()
        self.wait_for(
            "the reading's date and time to have the focus",
            lambda: self.focused_name(nomogram) == "Data e hora da leitura retal",
        )

        # The case, typed: the date and time as digits over the moment proposed (Ctrl+A
        # first, as over any text), then Tab to each number; the rectal temperature with a point, which a pt_BR
        # field reads as the decimal separator all the same.
        self.key("ctrl+a")
        self.xdotool("type", "--delay", "40", "130320250600")
        for keys in (["Tab"], ["31.41"], ["Tab"], ["20"], ["Tab", "Tab"], ["70"],
                     ["Tab", "Tab"], ["1"], ["Tab"]):
            if keys[0][0].isdigit():
                self.xdotool("type", "--delay", "40", keys[0])
            else:
                self.key(*keys)
        verdict = self.wait_for(
            "the verdict", lambda: self.label_starting(nomogram, "Conclusão: ")
        )
        self.wait_for_name(verdict, VERDICT, "the verdict")
        self.wait_for(
            "the death interval as clock times",
            lambda: self.label_starting(nomogram, INTERVAL),
        )
        log(f"read back: {verdict.name}")
        plot = self.wait_for(
            "the plot's description",
            lambda: [
                n
                for n in self.all_in(nomogram, lambda n: "1ª leitura: 31,41 °C" in (n.description or ""))
            ],
        )[0]
        for figure in ("em 13/03/2025 06:00", "temperatura ambiente 20 °C",
                       "morte entre 12/03/2025 17:12 e 12/03/2025 22:49"):
            if figure not in plot.description:
                raise Failure(f"the plot's description lacks {figure!r}: {plot.description!r}")
        self.screenshot("nomogram")
        self.wheel_leaves_the_moment(nomogram, verdict)

        # A weight the method cannot take is an error on its field, and no result is shown
        # until it is mended.
        self.key("alt+p")
        self.key("ctrl+a")
        self.xdotool("type", "--delay", "40", "300")
        self.key("Tab")
        self.wait_for("the weight field's error", lambda: self.label_starting(nomogram, WEIGHT_ERROR))
        self.wait_for(
            "no result while the weight is wrong",
            lambda: (verdict.name or "").startswith("Sem resultado: peso do corpo: 300"),
        )
        if self.label_starting(nomogram, INTERVAL) is not None:
            raise Failure("the death interval is still shown with a wrong weight")
        self.screenshot("nomogram-field-error")
        self.key("alt+p")
        self.key("ctrl+a")
        self.xdotool("type", "--delay", "40", "70")
        self.key("Tab")
        self.wait_for_name(verdict, VERDICT, "the verdict with the weight mended")

        # A ticked condition of the checklist marks the result not applicable.
        # The checklist lies below the fold of the inputs' scroll area: the box is given the
        # focus through the accessibility interface, as a screen reader does, and ticked with
        # the space bar.
        fever = self.one_in(nomogram, pyatspi.ROLE_CHECK_BOX, CHECKLIST_FEVER)
        fever.queryComponent().grabFocus()
        self.wait_for("the fever box to have the focus", lambda: self.focused_name(nomogram) == CHECKLIST_FEVER)
        self.key("space")
        self.wait_for_name(
            verdict,
            "O método não se aplica: " + CHECKLIST_FEVER[0].lower() + CHECKLIST_FEVER[1:] + ".",
            "the verdict",
        )
        self.key("space")
        self.wait_for_name(verdict, VERDICT, "the verdict after unticking")

        # The signs at the scene, on their own page: Ctrl+Tab turns to it; each finding's
        # result is picked by its first letter and its moment typed, and the conclusion
        # narrows to what the nomogram and both findings admit together.
        self.key("ctrl+Tab")
        self.wait_for(
            "the signs' page to be shown",
            lambda: any(
                n.name == SIGNS_TAB
                for n in self.all_in(nomogram, lambda n: n.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
            ),
        )
        for criterion, letter, outcome, moment in SIGNS:
            # Tab down the results (a moment takes the focus only once its result is set),
            # the page scrolling along, to this criterion's; its label names it.
            for _ in range(40):
                before = self.focused_row(nomogram)
                if before == criterion:
                    break
                self.key("Tab")
                self.wait_for("the focus to move on", lambda: self.focused_row(nomogram) != before)
            self.wait_for(
                f"{criterion} to have the focus", lambda: self.focused_row(nomogram) == criterion
            )
            result = self.focused(nomogram)
            self.key(letter)
            self.wait_for_name(result, outcome, f"the result of {criterion}")
            self.key("Tab")
            self.wait_for(
                f"the moment of {criterion} to have the focus",
                lambda: self.focused_name(nomogram) == criterion + ": data e hora do exame",
            )
            self.xdotool("type", "--delay", "40", moment)
        self.wait_for(
            "the conclusion narrowed by the signs",
            lambda: (verdict.name or "").startswith(SIGNS_VERDICT),
        )
        log(f"with the signs: {verdict.name}")
        self.screenshot("nomogram-signs")

        # F1 in the window opens its help.
        self.key("F1")
        self.wait_for("the help window", lambda: self.window(HELP_TITLE))
        self.screenshot("nomogram-help")

        # Ctrl+H again from the main window brings the same window back, not a second one.
        self.focus_window(MAIN_TITLE)
        self.wait_for(
            "the main window to take the keyboard",
            lambda: self.window(MAIN_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )
        self.key("ctrl+h")
        self.wait_for(
            "the nomogram window to be active again",
            lambda: self.window(NOMOGRAM_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )
        expect_equal("nomogram windows", len(self.nomogram_windows()), 1)

        # Ctrl+S ends the program, but the case typed here was never saved: it asks first.
        # "Cancelar" keeps the program and the case as they were; "Descartar" ends it.
        self.answer_quit_question("alt+c")
        self.wait_for("the question to close", lambda: self.window(QUESTION_TITLE) is None)
        if self.proc.poll() is not None:
            raise Failure("the program ended although the quit question was cancelled")
        self.wait_for(
            "the conclusion to be kept", lambda: (verdict.name or "").startswith(SIGNS_VERDICT)
        )
        log("Cancelar kept the program and the case")
        self.answer_quit_question("alt+d")
        try:
            code = self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise Failure("the program was still running after Descartar")
        expect_equal("exit code after Descartar", code, 0)
        log("Descartar ended the program with exit code 0")

    def moment_field(self, root, name):
        return self.wait_for(
            f"the field {name!r}",
            lambda: next(
                (n for n in self.all_in(root, lambda n: n.name == name)
                 if n.getRole() != pyatspi.ROLE_LABEL and text_of(n) is not None),
                None,
            ),
        )

    def top_of(self, node):
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y

    def wheel_leaves_the_moment(self, nomogram, verdict):
        """Clicked into the reading's moment, the form scrolled down and back up with the
        wheel over it, more notches up than down so that the last ones turn with the form at
        its top and the field under the pointer: the moment is what it was. Then a moment
        typed with its separators reads back as typed."""
        field = self.moment_field(nomogram, READING_MOMENT)
        before = text_of(field)
        expect_equal("the reading's moment", before, "13/03/2025 06:00")
        self.click(field)
        self.wait_for(
            "the reading's moment to have the focus",
            lambda: self.focused_name(nomogram) == READING_MOMENT,
        )
        top = self.top_of(field)
        # Button 5 turns the wheel towards the user (the page goes down), 4 away from him.
        self.xdotool("click", "--repeat", "5", "--delay", "80", "5")
        self.wait_for("the form to scroll down", lambda: self.top_of(field) < top)
        self.screenshot("nomogram-wheel-down")
        self.xdotool("click", "--repeat", "10", "--delay", "80", "4")
        self.wait_for("the form to be back at its top", lambda: self.top_of(field) == top)
        # Tab goes after every notch: once it has moved the focus, each notch was handled.
        self.key("Tab")
        self.wait_for(
            "the focus to leave the moment", lambda: self.focused_name(nomogram) != READING_MOMENT
        )
        expect_equal("the reading's moment after the wheel", text_of(field), before)
        expect_equal("the verdict after the wheel", verdict.name, VERDICT)
        self.screenshot("nomogram-wheel-up")
        log("the wheel scrolled the form and left the moment as it was")

        for typed, expected in (("12/05/2024 09:30", MAY_VERDICT), ("13/03/2025 06:00", VERDICT)):
            self.click(field)
            self.key("ctrl+a")
            self.xdotool("type", "--delay", "40", typed)
            self.key("Tab")
            self.wait_for(
                f"the moment to read {typed}", lambda: text_of(field) == typed
            )
            self.wait_for(
                f"the verdict for {typed}", lambda: (verdict.name or "").startswith(expected)
            )
            if typed != "13/03/2025 06:00":
                self.screenshot("nomogram-typed-moment")
        log("a moment typed with its separators read back as typed")

    def answer_quit_question(self, keys):
        """Ctrl+S in the main window, and the question about unsaved changes answered with
        `keys`."""
        self.focus_window(MAIN_TITLE)
        self.wait_for(
            "the main window to take the keyboard",
            lambda: self.window(MAIN_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )
        self.key("ctrl+s")
        question = self.wait_for("the question about unsaved changes", lambda: self.window(QUESTION_TITLE))
        buttons = sorted(
            n.name for n in self.all_in(question, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        )
        expect_equal("the question's buttons", buttons, ["Cancelar", "Descartar", "Salvar"])
        self.focus_window(QUESTION_TITLE)
        # What follows depends on the answer: the question closing, or the program ending.
        self.key(keys)


if __name__ == "__main__":
    sys.exit(main(NomogramDriver))
