// SPDX-License-Identifier: GPL-3.0-or-later
// The signs at the scene as the examiner records them: one row per criterion of Henssge and
// Madea's table, grouped by family, with its result, the moment it was examined and the bound
// that result gives. Not installed.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "tepidex/compound.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;

namespace tepidex::signs {

// The panel holds one finding per criterion. Rows of criteria hidden by default (the iris'
// chemical reactions) count only while shown: what the examiner sees is what combines.
class SignsPanel : public QWidget {
    Q_OBJECT
public:
    explicit SignsPanel(QWidget* parent = nullptr);
    ~SignsPanel() override;

    // The examined rows, in the table's order. A row whose moment of examination is blank
    // or cannot be read gives no finding: entry_error() says which, and the row shows why.
    std::vector<compound::Finding> findings() const;
    // The first examined row whose moment cannot be read, named, with the reason ("Rigidez
    // cadavérica, início: data e hora do exame: dia 31 não existe em 02/2025"); empty when
    // every examined row's moment reads. While it is not empty, findings() lacks that row and
    // nothing should be concluded from it.
    QString entry_error() const;
    // Replaces every row: criteria not among `findings` become "não examinado". A finding of
    // an unknown criterion or result, or a second one of the same criterion, is left out
    // (the case file checks them before). Shows the hidden criteria when one of them is set.
    // Emits findingsChanged() once when the findings differ from before.
    void set_findings(const std::vector<compound::Finding>& findings);

    // The moment each row's examination defaults to (the rectal reading's); rows whose moment
    // the user has not changed follow it. Until it is given, their moment is blank.
    void set_default_moment(Moment moment);

    // Marks each row by its part in `result`, which must be combine() over findings() as they
    // are now: bold where it sets an end of the interval, red where it takes part in a
    // contradiction or was superseded. Cleared by the next change of the findings.
    void set_result(const compound::Result& result);

    bool hidden_criteria_shown() const;

signals:
    void findingsChanged();

protected:
    // The bounds' hours take the decimal separator of the locale the window gives the panel;
    // the marks' red is chosen for the palette's background.
    void changeEvent(QEvent* event) override;

private:
    struct Row;

    void build();
    void build_row(QGridLayout* grid, int& line, const compound::Criterion& criterion);
    void show_hidden(bool on);
    void row_changed(Row& row);
    void update_bound(Row& row);
    void clear_marks();
    bool counts(const Row& row) const;
    void set_when(Row& row, std::optional<Moment> moment);
    QString separator() const;

    std::vector<Row> rows_;
    QCheckBox* show_hidden_ = nullptr;
    std::vector<QWidget*> hidden_widgets_;
    std::optional<Moment> default_moment_;
    bool filling_ = false;  // set by code, not by the user: no signal per row
};

}  // namespace tepidex::signs
