// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/moment_field.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "tepidex/moment_entry.h"
#include "tepidex/qt_adaptor.h"
#include "tepidex/text.h"

namespace tepidex {
namespace {

// The sections of a moment in the order it is written.
enum Section { Day, Month, Year, Hour, Minute, kSectionCount };
// The digits that fill a section: typing them moves on to the next.
constexpr int kFullWidth[kSectionCount] = {2, 2, 4, 2, 2};

// The characters that end a section as typed: the date's, the time's and the space between.
bool is_separator(QChar c) {
    return c == u'/' || c == u'-' || c == u'.' || c == u':' || c == u'h' || c == u'H' ||
           c.isSpace();
}

bool is_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

struct Span {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
};

std::vector<Span> digit_runs(const QString& text) {
    std::vector<Span> runs;
    for (int i = 0; i < text.size();) {
        if (!is_digit(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        runs.push_back({start, i - start});
    }
    return runs;
}

// The five sections of a text written with a separator between each, which the keyboard
// moves through; none when the text is written otherwise (digits run together, a part
// missing), where typing is plain typing.
std::vector<Span> separated_sections(const QString& text) {
    std::vector<Span> runs = digit_runs(text);
    if (runs.size() != kSectionCount) runs.clear();
    return runs;
}

// The sections of a moment however it is written, digits run together included
// ("120520240930"), for the arrows: read_moment reads runs of 12, 10, 8, 6 and 4 digits by
// fixed widths, the same widths cut them here.
std::vector<Span> all_sections(const QString& text) {
    const std::vector<Span> runs = digit_runs(text);
    if (runs.size() == kSectionCount) return runs;
    std::vector<Span> sections;
    for (const Span& run : runs) {
        std::vector<int> widths;
        switch (run.length) {
            case 12:
                widths = {2, 2, 4, 2, 2};
                break;
            case 10:
                widths = {2, 2, 2, 2, 2};
                break;
            case 8:
                widths = {2, 2, 4};
                break;
            case 6:
                widths = {2, 2, 2};
                break;
            case 4:
                widths = {2, 2};
                break;
            default:
                widths = {run.length};
                break;
        }
        int start = run.start;
        for (int w : widths) {
            sections.push_back({start, w});
            start += w;
        }
    }
    return sections;
}

// The section a cursor at `pos` is in: the last one starting at or before it, so that the
// cursor right after a section's digits is still in that section.
int section_at(const std::vector<Span>& sections, int pos) {
    int found = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].start <= pos) found = int(i);
    }
    return found;
}

// `m` with one section moved by `by`, as a date field steps it: the day and the clock roll
// over into the next month or day; a month or year step keeps the day where the month has
// it, else ends on the month's last day (31/01 + 1 month is 28 or 29/02).
Moment stepped(Moment m, int section, int by) {
    using namespace std::chrono;
    const local_days midnight = floor<days>(m);
    const minutes clock = m - midnight;
    switch (section) {
        case Day:
            return m + days(by);
        case Hour:
            return m + hours(by);
        case Minute:
            return m + minutes(by);
        default:
            break;
    }
    const year_month_day date{midnight};
    year_month ym = date.year() / date.month();
    ym += section == Month ? months(by) : months(12 * by);
    const year_month_day_last last{ym.year() / ym.month() / std::chrono::last};
    const day d = std::min(date.day(), last.day());
    return local_days{ym.year() / ym.month() / d} + clock;
}

bool in_domain(Moment m) {
    using namespace std::chrono;
    const int y = int(year_month_day{floor<days>(m)}.year());
    return y >= kFirstYear && y <= kLastYear;
}

// A modifier pressed alone (Shift for ":", AltGr for "/" on some keyboards) is part of the
// next character, not a key of its own: it leaves a move to the next section standing.
bool is_modifier_key(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

MomentField::MomentField(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(qs(kMomentFormat));
    // Room for a whole moment and a little more, whatever the font.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00  ")) +
                    2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 8);
    connect(this, &QLineEdit::textChanged, this, &MomentField::show_state);
    connect(this, &QLineEdit::textEdited, this, &MomentField::momentEdited);
    show_state();
}

std::optional<Moment> MomentField::moment() const {
    return read_moment(text().toStdString()).moment;
}

QString MomentField::errorText() const {
    return qs(read_moment(text().toStdString()).error);
}

void MomentField::setMoment(std::optional<Moment> m) {
    moved_on_ = false;
    setText(m ? qs(moment_text(*m)) : QString());
}

// As the number fields show theirs: a red frame, and the reason where the pointer and the
// screen reader meet the field; the window puts it in words under the field too.
void MomentField::show_state() {
    const QString error = errorText();
    setStyleSheet(
        error.isEmpty()
            ? QString()
            : QStringLiteral("QLineEdit { border: 2px solid %1; }").arg(css(kWarningColour)));
    const QString says = error.isEmpty() ? qs(kMomentFormat) : error;
    setToolTip(says);
    setAccessibleDescription(says);
}

void MomentField::select_section(int index) {
    const std::vector<Span> sections = separated_sections(text());
    if (index < 0 || index >= int(sections.size())) return;
    setSelection(sections[std::size_t(index)].start, sections[std::size_t(index)].length);
}

// Steps the section of a moment the field reads; the text becomes the moment in full, with
// the stepped section selected for the next step or for typing over.
bool MomentField::step(int section, int by) {
    const std::optional<Moment> m = moment();
    if (!m) return false;
    const Moment next = stepped(*m, section, by);
    if (!in_domain(next)) return true;  // the case file's years end here: the key does nothing
    setText(qs(moment_text(next)));
    select_section(section);
    emit momentEdited();
    return true;
}

bool MomentField::move_to_next_section() {
    const std::vector<Span> sections = separated_sections(text());
    if (sections.empty()) return false;
    const int pos = hasSelectedText() ? selectionEnd() : cursorPosition();
    const int next = section_at(sections, pos) + 1;
    if (next >= kSectionCount) return false;  // after the minutes a separator is just text
    select_section(next);
    return true;
}

void MomentField::advance_if_section_full() {
    const std::vector<Span> sections = separated_sections(text());
    if (sections.empty() || hasSelectedText()) return;
    const int pos = cursorPosition();
    const int k = section_at(sections, pos);
    const Span& s = sections[std::size_t(k)];
    if (k + 1 < kSectionCount && s.end() == pos && s.length == kFullWidth[k]) {
        select_section(k + 1);
        moved_on_ = true;
    }
}

// Text pasted over a section the field selected (by a click, or moving on) is a section's
// digits or a whole moment: pasted into the section a whole moment would make one unreadable
// text of the two, so it replaces the field's text instead. A selection the user made, or a
// plain cursor, takes the paste as any line edit does.
void MomentField::paste_moment() {
    moved_on_ = false;
    const QString clip = QGuiApplication::clipboard()->text().trimmed();
    const std::vector<Span> sections = separated_sections(text());
    for (int k = 0; k < int(sections.size()) && hasSelectedText(); ++k) {
        const Span& s = sections[std::size_t(k)];
        if (s.start != selectionStart() || s.length != selectedText().size()) continue;
        const bool one_section =
            clip.size() <= kFullWidth[k] && std::all_of(clip.begin(), clip.end(), is_digit);
        if (!one_section) selectAll();
        break;
    }
    paste();
}

void MomentField::keyPressEvent(QKeyEvent* event) {
    if (is_modifier_key(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const bool moved_on = std::exchange(moved_on_, false);
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        int by = 0;
        switch (event->key()) {
            case Qt::Key_Up:
                by = 1;
                break;
            case Qt::Key_Down:
                by = -1;
                break;
            case Qt::Key_PageUp:
                by = 10;
                break;
            case Qt::Key_PageDown:
                by = -10;
                break;
            default:
                break;
        }
        const std::vector<Span> sections = all_sections(text());
        if (by != 0 && !sections.empty() &&
            step(section_at(sections, hasSelectedText() ? selectionEnd() : cursorPosition()), by)) {
            event->accept();
            return;
        }
    }
    if (event->matches(QKeySequence::Paste)) {
        paste_moment();
        event->accept();
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && is_separator(typed[0]) && (moved_on || move_to_next_section())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (typed.size() == 1 && is_digit(typed[0])) advance_if_section_full();
}

// A click selects the section under it, so that the digits typed next replace it; a drag
// keeps the text it selected.
void MomentField::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    moved_on_ = false;
    if (event->button() != Qt::LeftButton || hasSelectedText()) return;
    const std::vector<Span> sections = separated_sections(text());
    if (!sections.empty()) select_section(section_at(sections, cursorPosition()));
}

// Leaving the field shows a moment it reads in full ("12/5/24 9h" becomes
// "12/05/2024 09:00"): the examiner sees the moment understood, not only the one typed.
void MomentField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    moved_on_ = false;
    if (event->reason() == Qt::PopupFocusReason) return;
    if (const std::optional<Moment> m = moment()) {
        const QString full = qs(moment_text(*m));
        if (text() != full) setText(full);
    }
}

// The menu's "Colar" pastes as Ctrl+V does. Qt names none of the menu's actions; the paste
// is the one whose text ends in the paste shortcut, as Qt writes it after every language's
// word for it.
void MomentField::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    const QString shortcut =
        u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions()) {
        if (!a->text().endsWith(shortcut)) continue;
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, &MomentField::paste_moment);
    }
    menu->exec(event->globalPos());
}

}  // namespace tepidex
