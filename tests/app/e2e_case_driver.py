# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens a case file from the nomogram window's command and makes the case report from both
windows, with the keyboard only, through Qt's own file dialogs; then reads the PDFs back with
pdftotext.

Run by e2e.sh (third argument "case") inside a private D-Bus session with DISPLAY set.
Usage: e2e_case_driver.py TEPIDEX_BINARY OUTPUT_DIR case
"""

import hashlib
import json
import os
import re
import subprocess
import sys

import pyatspi

from e2e_driver import MAIN_TITLE, START_CAPTIONS, Failure, log, main
from e2e_nomogram_driver import NOMOGRAM_TITLE, VERDICT, NomogramDriver

OPEN_TITLE = "Abrir caso"
CHOICE_TITLE = "Relatório"
PDF_TITLE = "Salvar relatório em PDF"
QUESTION_TITLE = "Tepidex"

# The case of the nomogram run, with the moment the body was found and a table condition,
# and main-window scales away from their start.
CASE = {
    "format": "tepidex-caso",
    "version": 1,
    "henssge": {
        "first_reading": {"when": "2025-03-13T06:00", "rectal_c": 31.41},
        "ambient_c": {"from": 20, "to": 20},
        "weight_kg": {"from": 70, "to": 70},
        "factor": {"from": 1, "to": 1},
        "condition": "dry_naked_still_air",
        "t0_c": 37.2,
        "second_reading": None,
        "last_seen_alive": None,
        "found_dead": "2025-03-13T05:00",
        "exclusions": {
            "place_of_death_uncertain": False,
            "heat_or_cold_source": False,
            "hypothermia_or_fever": False,
            "ambient_unknown": False,
            "cooling_changed": False,
            "factor_unjudgeable": False,
        },
    },
    "main_window": {
        "site": "rectal",
        "ambient_tenths": 200,
        "first_tenths": 300,
        "second_tenths": 250,
        "first_minute": 360,
        "second_minute": 420,
    },
}


def pdf_words(path):
    done = subprocess.run(
        ["pdftotext", "-enc", "UTF-8", path, "-"], check=True, capture_output=True, timeout=60
    )
    return " ".join(done.stdout.decode("utf-8").split())


class CaseDriver(NomogramDriver):
    def type_path_and_accept(self, title, path):
        """Qt's file dialog starts in its file-name field: type the path, then Return until
        the dialog is gone (the first may only close the name completer)."""
        self.focus_window(title)
        self.xdotool("type", "--delay", "20", path)
        for _ in range(3):
            self.key("Return")
            try:
                self.wait_for(f"the dialog {title!r} to close", lambda: not self.window(title), 3)
                return
            except Failure:
                continue
        raise Failure(f"the dialog {title!r} did not take {path!r}")

    def report_to(self, path_without_suffix):
        self.wait_for("the report's choice", lambda: self.window(CHOICE_TITLE))
        self.focus_window(CHOICE_TITLE)
        self.key("alt+p")
        self.wait_for("the PDF file dialog", lambda: self.window(PDF_TITLE))
        self.type_path_and_accept(PDF_TITLE, path_without_suffix)
        pdf = path_without_suffix + ".pdf"
        self.wait_for(f"{pdf} to be written", lambda: os.path.exists(pdf) and os.path.getsize(pdf))
        return pdf_words(pdf)

    def expect_in(self, what, text, parts):
        for part in parts:
            if " ".join(part.split()) not in text:
                raise Failure(f"{what} lacks {part!r}")

    def run(self):
        case_path = os.path.join(self.outdir, "caso.tepidex.json")
        with open(case_path, "w", encoding="utf-8") as f:
            json.dump(CASE, f, ensure_ascii=False, indent=4)
        for stale in ("relatorio.pdf", "principal.pdf"):
            if os.path.exists(os.path.join(self.outdir, stale)):
                os.remove(os.path.join(self.outdir, stale))

        main_window, nomogram = self.open_nomogram()

        # "Abrir caso" (Alt+B), the file typed into Qt's own dialog.
        self.key("alt+b")
        self.wait_for("the open dialog", lambda: self.window(OPEN_TITLE))
        self.type_path_and_accept(OPEN_TITLE, case_path)
        self.focus_window(NOMOGRAM_TITLE)
        # The conclusion of the opened case, and its conditional interval (the body found at
        # 05:00, after the whole of the 95 % interval, leaves that interval as it is).
        verdict = self.wait_for(
            "the conclusion", lambda: self.label_starting(nomogram, "Conclusão: morte entre")
        )
        self.wait_for_name(verdict, VERDICT, "the conclusion of the opened case")
        conditional = self.wait_for(
            "the conditional interval",
            lambda: self.label_starting(nomogram, "Intervalo condicional (95 %"),
        )
        # The main window came back to the case's scales too.
        self.wait_for(
            "the main window's death caption to move",
            lambda: not self.all_in(
                main_window,
                lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == START_CAPTIONS["morte"],
            ),
        )
        log(f"opened: {verdict.name} / {conditional.name}")
        self.screenshot("case-opened")

        # "Relatório…" (Alt+L) of the nomogram window, saved as PDF; ".pdf" is added. The file
        # opened was written by another hand (indented): the program says so and offers to
        # save it anew, so that the digest is of a file it writes; "Sim".
        self.key("alt+l")
        self.wait_for("the question about the file's form", lambda: self.window(QUESTION_TITLE))
        self.focus_window(QUESTION_TITLE)
        self.key("alt+s")
        text = self.report_to(os.path.join(self.outdir, "relatorio"))
        with open(case_path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        self.expect_in("the nomogram window's report", text, [digest])
        log(f"the report's digest is the saved file's: {digest}")
        self.expect_in(
            "the nomogram window's report",
            text,
            [
                "Relatório de estimativa do tempo de morte",
                verdict.name,
                "31,41 °C em 13/03/2025 06:00",
                "Seco, nu, ar parado",
                "13/03/2025 05:00",
                "Forensic Sci. Int. 38 (1988)",
            ],
        )
        log("the nomogram window's report holds the case and its result")

        # "Henssge › Relatório…" of the main window: the open nomogram case and the main
        # window's own estimate.
        self.focus_window(MAIN_TITLE)
        self.wait_for(
            "the main window to take the keyboard",
            lambda: self.window(MAIN_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )
        self.key("alt+h")
        self.key("r")
        text = self.report_to(os.path.join(self.outdir, "principal"))
        self.expect_in(
            "the main window's report",
            text,
            [verdict.name, "Estimativa de Newton com duas leituras (janela principal)"],
        )
        # Its death moment is the caption the main window shows now.
        found = re.search(r"Hora provável da morte (\d+:\d+ - do [+-]?\d+º dia)", text)
        if not found:
            raise Failure("the main window's report gives no probable moment of death")
        self.one_in(self.window(MAIN_TITLE), pyatspi.ROLE_LABEL, found.group(1))
        log(f"the main window's report holds both estimates; death at {found.group(1)}")

        self.focus_window(MAIN_TITLE)
        self.wait_for(
            "the main window to take the keyboard back",
            lambda: self.window(MAIN_TITLE).getState().contains(pyatspi.STATE_ACTIVE),
        )
        self.quit_with_ctrl_s()


if __name__ == "__main__":
    sys.exit(main(CaseDriver))
