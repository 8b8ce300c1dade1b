// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/signs_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "tepidex/moment_field.h"
#include "tepidex/qt_adaptor.h"
#include "tepidex/wheel_scrolls_page.h"

namespace tepidex::signs {
namespace {

// Names for tests and screen readers: "sign_rigor_beginning", "sign_rigor_beginning_when".
QString object_name(const compound::Criterion& c, const char* suffix = "") {
    return QStringLiteral("sign_") + qs(c.id) + QString::fromLatin1(suffix);
}

// How a row takes part in the combined result.
enum class Part { None, SetsEarliest, SetsLatest, SetsBoth, Contradicts, Superseded };

// Red that reads on the panel's own background: dark on a light theme, light on a dark one.
QColor warning_colour(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(255, 130, 120)
                                                             : kWarningColour;
}

}  // namespace

struct SignsPanel::Row {
    const compound::Criterion* criterion = nullptr;
    QLabel* name = nullptr;
    QComboBox* result = nullptr;
    MomentField* when = nullptr;
    QLabel* bound = nullptr;
    bool when_changed = false;  // the user set this row's moment: it no longer follows
    Part part = Part::None;

    bool examined() const { return result->currentIndex() > 0; }
    // The finding as entered; none while the moment of the examination cannot be read.
    std::optional<compound::Finding> finding() const {
        const std::optional<Moment> examined_at = when->moment();
        if (!examined_at) return std::nullopt;
        return compound::Finding{std::string(criterion->id),
                                 result->currentData().toString().toStdString(), *examined_at};
    }
    // Why an examined row gives no finding: its moment is blank or cannot be read.
    QString moment_error() const {
        if (!examined() || when->moment()) return {};
        const QString error = when->errorText();
        return error.isEmpty() ? QStringLiteral("falta a data e hora do exame")
                               : QStringLiteral("data e hora do exame: ") + error;
    }
};

SignsPanel::SignsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("signs_panel"));
    setAccessibleName(QStringLiteral("Sinais no local"));
    build();
}

SignsPanel::~SignsPanel() = default;

void SignsPanel::build() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("signs_rows"));
    auto* grid = new QGridLayout(content);
    grid->setColumnStretch(3, 1);
    grid->setHorizontalSpacing(fontMetrics().averageCharWidth() * 2);

    // Every criterion's row is made before the first is filled in, so that rows_ no longer
    // moves when the handlers keep a pointer into it.
    const auto all = compound::criteria();
    rows_.reserve(all.size());
    int line = 0;
    std::string_view family;
    std::vector<std::string_view> notes_shown;
    for (const compound::Criterion& c : all) {
        if (c.family != family) {
            family = c.family;
            auto* heading = new QLabel(qs(family));
            heading->setObjectName(QStringLiteral("signs_family_") + qs(c.id));
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            if (line > 0) grid->setRowMinimumHeight(line++, fontMetrics().height() / 2);
            grid->addWidget(heading, line++, 0, 1, 4);
        }
        if (c.hidden_by_default && !show_hidden_) {
            show_hidden_ =
                new QCheckBox(QStringLiteral("Mostrar reações químicas da íris (contestadas)"));
            show_hidden_->setObjectName(QStringLiteral("signs_show_iris"));
            show_hidden_->setAccessibleName(
                QStringLiteral("Mostrar reações químicas da íris, contestadas"));
            grid->addWidget(show_hidden_, line++, 0, 1, 4);
            connect(show_hidden_, &QCheckBox::toggled, this, &SignsPanel::show_hidden);
        }
        // A hidden criterion's dispute is the reason it is hidden: it stands above its rows
        // whenever they are shown, once for the criteria that share it.
        if (c.hidden_by_default && !c.note.empty() &&
            std::find(notes_shown.begin(), notes_shown.end(), c.note) == notes_shown.end()) {
            notes_shown.push_back(c.note);
            auto* note = new QLabel(qs(c.note));
            note->setObjectName(object_name(c, "_note"));
            note->setWordWrap(true);
            note->setTextFormat(Qt::PlainText);
            note->setTextInteractionFlags(Qt::TextSelectableByMouse);
            note->setAccessibleName(QStringLiteral("Aviso: ") + qs(c.family));
            grid->addWidget(note, line++, 0, 1, 4);
            hidden_widgets_.push_back(note);
        }
        build_row(grid, line, c);
    }
    grid->setRowStretch(line, 1);

    for (QWidget* w : hidden_widgets_) w->setVisible(false);

    // The keyboard goes down the rows, each result then its moment, the iris' check box
    // before its rows: the order the widgets were put in the grid, which Qt's focus chain
    // keeps.

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("signs_scroll"));
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Wide enough for a row without a horizontal scroll bar; the height scrolls.
    scroll->setMinimumWidth(content->minimumSizeHint().width() +
                            scroll->verticalScrollBar()->sizeHint().width());
}

void SignsPanel::build_row(QGridLayout* grid, int& line, const compound::Criterion& c) {
    Row& r = rows_.emplace_back();
    r.criterion = &c;
    const QString label = qs(c.label);

    r.name = new QLabel(label);
    r.name->setObjectName(object_name(c, "_label"));
    r.name->setWordWrap(true);
    // Long names wrap rather than push the fields off the panel.
    r.name->setMaximumWidth(fontMetrics().averageCharWidth() * 40);
    r.name->setMinimumWidth(fontMetrics().averageCharWidth() * 30);

    r.result = new QComboBox;
    r.result->setObjectName(object_name(c));
    r.result->setAccessibleName(label + QStringLiteral(": resultado"));
    r.result->addItem(QStringLiteral("não examinado"), QString());
    for (const compound::Outcome& o : c.outcomes) r.result->addItem(qs(o.label), qs(o.id));
    r.name->setBuddy(r.result);
    // The wheel over a list the user has not entered scrolls the panel, and never changes a
    // result while the examiner scrolls past it.
    wheel_scrolls_page(r.result);

    // The wheel is never a moment field's: it scrolls the panel.
    r.when = new MomentField;
    r.when->setObjectName(object_name(c, "_when"));
    r.when->setAccessibleName(label + QStringLiteral(": data e hora do exame"));
    r.when->setMoment(default_moment_);
    r.when->setEnabled(false);

    r.bound = new QLabel;
    r.bound->setObjectName(object_name(c, "_bound"));
    r.bound->setWordWrap(true);
    r.bound->setTextFormat(Qt::PlainText);
    r.bound->setTextInteractionFlags(Qt::TextSelectableByMouse);
    r.bound->setAccessibleName(label + QStringLiteral(": limite"));

    // A note (the contested bound of rigor, the iris' doubts, the eyebrow's grades) is there
    // where the pointer and the screen reader meet the criterion.
    if (!c.note.empty()) {
        const QString note = qs(c.note);
        for (QWidget* w : {static_cast<QWidget*>(r.name), static_cast<QWidget*>(r.result)}) {
            w->setToolTip(note);
            w->setAccessibleDescription(note);
        }
    }

    grid->addWidget(r.name, line, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(r.result, line, 1);
    grid->addWidget(r.when, line, 2);
    grid->addWidget(r.bound, line + 1, 1, 1, 3);
    line += 2;
    if (c.hidden_by_default) {
        for (QWidget* w : {static_cast<QWidget*>(r.name), static_cast<QWidget*>(r.result),
                           static_cast<QWidget*>(r.when), static_cast<QWidget*>(r.bound)}) {
            hidden_widgets_.push_back(w);
        }
    }

    Row* row = &r;
    connect(r.result, &QComboBox::currentIndexChanged, this, [this, row] {
        if (filling_) return;
        row->when->setEnabled(row->examined());
        row_changed(*row);
    });
    connect(r.when, &MomentField::momentEdited, this, [this, row] {
        row->when_changed = true;
        if (row->examined()) row_changed(*row);
    });
}

QString SignsPanel::separator() const {
    return locale().decimalPoint();
}

bool SignsPanel::counts(const Row& row) const {
    return row.examined() && (!row.criterion->hidden_by_default || hidden_criteria_shown());
}

bool SignsPanel::hidden_criteria_shown() const {
    return show_hidden_ && show_hidden_->isChecked();
}

std::vector<compound::Finding> SignsPanel::findings() const {
    std::vector<compound::Finding> out;
    for (const Row& r : rows_) {
        if (!counts(r)) continue;
        if (std::optional<compound::Finding> f = r.finding()) out.push_back(std::move(*f));
    }
    return out;
}

QString SignsPanel::entry_error() const {
    for (const Row& r : rows_) {
        if (!counts(r)) continue;
        if (const QString error = r.moment_error(); !error.isEmpty()) {
            return qs(r.criterion->label) + QStringLiteral(": ") + error;
        }
    }
    return {};
}

// The bound of the row's finding on its own: what combine() gives it, whatever the others say.
void SignsPanel::update_bound(Row& row) {
    QString text;
    const QString error = row.moment_error();
    if (!error.isEmpty()) {
        text = error;
    } else if (const std::optional<compound::Finding> f =
                   row.examined() ? row.finding() : std::nullopt) {
        const compound::Result alone = compound::combine({{*f}, {}, {}, {}});
        if (!alone.bounds.empty()) {
            text = qs(compound::bound_text(alone.bounds.front(), separator().toStdString()));
        }
    }
    switch (row.part) {
        case Part::SetsEarliest:
            text += QStringLiteral(" — define o início do intervalo");
            break;
        case Part::SetsLatest:
            text += QStringLiteral(" — define o fim do intervalo");
            break;
        case Part::SetsBoth:
            text += QStringLiteral(" — define o início e o fim do intervalo");
            break;
        case Part::Contradicts:
            text += QStringLiteral(" — em contradição");
            break;
        case Part::Superseded:
        case Part::None:
            break;
    }
    row.bound->setText(text);

    const bool strong = row.part == Part::SetsEarliest || row.part == Part::SetsLatest ||
                        row.part == Part::SetsBoth;
    const bool warn =
        row.part == Part::Contradicts || row.part == Part::Superseded || !error.isEmpty();
    for (QLabel* l : {row.name, row.bound}) {
        QFont f = l->font();
        f.setBold(strong || warn);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText,
                   warn ? warning_colour(palette()) : palette().color(QPalette::WindowText));
        l->setPalette(p);
    }
}

void SignsPanel::clear_marks() {
    for (Row& r : rows_) {
        if (r.part == Part::None) continue;
        r.part = Part::None;
        update_bound(r);
    }
}

void SignsPanel::row_changed(Row& row) {
    update_bound(row);
    clear_marks();
    if (!row.criterion->hidden_by_default || hidden_criteria_shown()) emit findingsChanged();
}

void SignsPanel::show_hidden(bool on) {
    for (QWidget* w : hidden_widgets_) w->setVisible(on);
    if (filling_) return;
    const bool any = std::any_of(rows_.begin(), rows_.end(), [](const Row& r) {
        return r.criterion->hidden_by_default && r.examined();
    });
    if (any) {
        clear_marks();
        emit findingsChanged();
    }
}

void SignsPanel::set_when(Row& row, std::optional<Moment> moment) {
    row.when->setMoment(moment);
}

void SignsPanel::set_findings(const std::vector<compound::Finding>& findings) {
    filling_ = true;
    for (Row& r : rows_) {
        r.result->setCurrentIndex(0);
        r.when_changed = false;
        r.part = Part::None;
        set_when(r, default_moment_);
    }
    bool hidden_set = false;
    std::vector<const Row*> set;
    for (const compound::Finding& f : findings) {
        auto it = std::find_if(rows_.begin(), rows_.end(),
                               [&](const Row& r) { return r.criterion->id == f.criterion; });
        if (it == rows_.end() || std::find(set.begin(), set.end(), &*it) != set.end()) continue;
        const int index = it->result->findData(qs(f.outcome));
        if (index <= 0) continue;
        it->result->setCurrentIndex(index);
        set_when(*it, f.examined);
        // A moment that is not the default one was chosen: it stays when the default moves.
        it->when_changed = f.examined != default_moment_;
        hidden_set = hidden_set || it->criterion->hidden_by_default;
        set.push_back(&*it);
    }
    if (show_hidden_ && hidden_set) show_hidden_->setChecked(true);
    for (Row& r : rows_) {
        r.when->setEnabled(r.examined());
        update_bound(r);
    }
    filling_ = false;
    emit findingsChanged();
}

void SignsPanel::set_default_moment(Moment moment) {
    if (moment == default_moment_) return;
    default_moment_ = moment;
    filling_ = true;
    bool changed = false;
    for (Row& r : rows_) {
        if (r.when_changed) continue;
        set_when(r, moment);
        if (r.examined()) {
            update_bound(r);
            changed = changed || counts(r);
        }
    }
    filling_ = false;
    if (changed) {
        clear_marks();
        emit findingsChanged();
    }
}

void SignsPanel::set_result(const compound::Result& result) {
    // The rows in the order findings() gives theirs, which `result` counts by.
    std::vector<Row*> counted;
    for (Row& r : rows_) {
        if (counts(r) && r.finding()) counted.push_back(&r);
    }
    const auto finding_of = [](const compound::End& e) -> std::optional<std::size_t> {
        if (e.source.kind != compound::SourceKind::Finding) return std::nullopt;
        return e.source.finding;
    };
    const auto sets = [&](const std::optional<compound::End>& e, std::size_t i) {
        return e && finding_of(*e) == i;
    };
    for (std::size_t i = 0; i < counted.size(); ++i) {
        Row& r = *counted[i];
        const bool early = sets(result.earliest, i), late = sets(result.latest, i);
        Part part = early && late ? Part::SetsBoth
                    : early       ? Part::SetsEarliest
                    : late        ? Part::SetsLatest
                                  : Part::None;
        if (result.contradiction && (finding_of(result.contradiction->lower) == i ||
                                     finding_of(result.contradiction->upper) == i)) {
            part = Part::Contradicts;
        }
        if (result.invalid_finding == i || result.other_finding == i) part = Part::Contradicts;
        if (i < result.bounds.size() && result.bounds[i].superseded_by) part = Part::Superseded;
        r.part = part;
    }
    for (Row& r : rows_) {
        if (std::find(counted.begin(), counted.end(), &r) == counted.end()) r.part = Part::None;
        update_bound(r);
    }
}

void SignsPanel::changeEvent(QEvent* event) {
    // The hours follow the locale, the warning red the theme's background.
    if (event->type() == QEvent::LocaleChange || event->type() == QEvent::PaletteChange) {
        for (Row& r : rows_) update_bound(r);
    }
    QWidget::changeEvent(event);
}

}  // namespace tepidex::signs
