// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include <optional>

#include "tepidex/moment.h"

namespace tepidex {

// A moment typed as the examiner writes it, day first ("12/05/2024 09:30", "12/5/24 9h30",
// "120520240930"), read by read_moment. What it cannot read is shown on the field with the
// reason and gives no moment: the field never stands for another date than the one typed.
// The text is the examiner's own; a moment it reads is shown in full ("12/05/2024 09:30")
// once the field is left, so that what was understood is what is seen.
//
// As in a date field, a click selects the section under it (day, month, year, hour, minute)
// so that the digits typed next replace it; a section typed in full moves on to the next,
// and a separator typed then ("/", ":", a space) only confirms the move, so that typing a
// whole moment over the old one gives the typed moment whether the separators are typed or
// not. Up and Down (PageUp and PageDown by ten) step the section the cursor is in.
//
// The moment is wall-clock minutes: no time zone is consulted, so a minute the computer's
// clock skips (a daylight-saving gap) is kept as typed. The wheel is not the field's: it
// scrolls the page the field is on.
class MomentField : public QLineEdit {
    Q_OBJECT
public:
    explicit MomentField(QWidget* parent = nullptr);

    // The moment the text reads as; none when it is blank or cannot be read.
    std::optional<Moment> moment() const;
    // Why the text is not a moment, in Portuguese; empty when it reads or is blank.
    QString errorText() const;
    // Shows `m` (blank for none). Emits textChanged, not momentEdited.
    void setMoment(std::optional<Moment> m);

signals:
    // The user changed the text (typing, pasting, deleting, the arrows), after the change.
    void momentEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void show_state();
    bool step(int section, int by);
    bool move_to_next_section();
    void advance_if_section_full();
    void paste_moment();
    void select_section(int index);

    // A separator typed right after the field moved on by itself is that move, not another.
    bool moved_on_ = false;
};

}  // namespace tepidex
