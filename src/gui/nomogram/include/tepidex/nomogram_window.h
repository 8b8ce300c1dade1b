// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QWidget>

#include <functional>

#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_fields.h"

class QCheckBox;
class QComboBox;
class QDateTime;
class QDateTimeEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace tepidex::signs {
class SignsChartView;
class SignsPanel;
}  // namespace tepidex::signs

namespace tepidex::nomogram {

class NomogramPlot;
class IdentificationGroup;

// What the window asks of the main window: its readings as they are now.
using MainReadingsSource = std::function<MainReadings()>;

// "Nomograma de Henssge": the case's inputs, the checklist of conditions that rule the
// method out, and its result in text and as a plot, rebuilt after every change. Numbers are
// shown and read in `locale`.
class NomogramWindow : public QWidget {
    Q_OBJECT
public:
    explicit NomogramWindow(MainReadingsSource main_readings, QLocale locale = QLocale(),
                            QWidget* parent = nullptr);
    ~NomogramWindow() override;

    // The case as entered, and its result as shown. A field that cannot be read gives NaN
    // here and its message in field_errors().
    Inputs inputs() const;
    std::vector<std::string> field_errors() const;
    void set_inputs(const Inputs& inputs);
    const Result& result() const { return result_; }

    QWidget* help_window() const;

public slots:
    void recompute();
    void bring_main_readings();
    void show_help();

signals:
    // The case commands ("Salvar caso", "Abrir caso", "Relatório…"): the program answers
    // them, with the main window's part of the case.
    void saveCaseRequested();
    void openCaseRequested();
    void reportRequested();
    // The case's inputs changed (after every recompute).
    void inputsChanged();

private:
    struct RangeRow {
        QLineEdit* lo;
        QCheckBox* is_range;
        QLineEdit* hi;
    };
    RangeRow range_row(QFormLayout* form, const QString& label, const char* name, Field lo,
                       Field hi);
    // A number field built from its facts, and the row under it that shows its error.
    QLineEdit* number_field(Field id);
    QWidget* with_unit(QLineEdit* edit, Field id);
    void add_error_row(QFormLayout* form, std::initializer_list<Field> fields);
    // The field's number, or NaN when it cannot be read (or is not in use).
    double number(Field id) const;
    bool in_use(Field id) const;
    void set_number(Field id, double value);
    void show_field_errors();
    void build();
    QGroupBox* build_case_group(const QDateTime& start);
    void build_factor_rows(QFormLayout* form);
    QGroupBox* build_optional_group(const QDateTime& start);
    QGroupBox* build_checklist_group();
    QWidget* build_commands();
    QGroupBox* build_result_group();
    void show_result();
    // The factor field takes what the tables give (a table's choice changed).
    void follow_factor_tables();
    void follow_weight();  // the same when the weight moved and the factor is adjusted to it
    void factor_typed();   // the user's own factor: the weight no longer moves it

    MainReadingsSource main_readings_;
    QLocale locale_;
    std::string separator_;
    bool filling_ = false;  // set_inputs in progress: one recompute at its end

    std::array<QLineEdit*, kFieldCount> fields_{};
    std::array<QLabel*, kFieldCount> field_error_{};  // the row that shows each field's error
    bool bringing_ = false;  // the main window's readings being put in: keep their message

    QDateTimeEdit* first_when_ = nullptr;
    QLineEdit* first_rectal_ = nullptr;
    RangeRow ambient_{}, weight_{}, factor_{};
    QComboBox* condition_ = nullptr;
    QComboBox* ground_ = nullptr;
    QCheckBox* adjust_ = nullptr;
    QLabel* factor_derivation_ = nullptr;
    QLineEdit* t0_ = nullptr;
    QCheckBox* second_on_ = nullptr;
    QDateTimeEdit* second_when_ = nullptr;
    QLineEdit* second_rectal_ = nullptr;
    QCheckBox* alive_on_ = nullptr;
    QDateTimeEdit* alive_when_ = nullptr;
    QCheckBox* found_on_ = nullptr;
    QDateTimeEdit* found_when_ = nullptr;
    std::array<QCheckBox*, kContraindicationCount> checklist_{};
    QPushButton* bring_ = nullptr;
    QLabel* bridge_message_ = nullptr;
    QPushButton* help_ = nullptr;
    IdentificationGroup* identification_ = nullptr;

    QLabel* verdict_ = nullptr;  // the conclusion's headline
    QLabel* conclusion_details_ = nullptr;
    QLabel* first_hours_ = nullptr;
    QLabel* first_interval_ = nullptr;
    QLabel* second_hours_ = nullptr;
    QLabel* second_interval_ = nullptr;
    QLabel* agreement_ = nullptr;
    QLabel* conditional_ = nullptr;
    QLabel* newton_ = nullptr;
    NomogramPlot* plot_ = nullptr;
    signs::SignsPanel* signs_ = nullptr;
    QLabel* signs_result_ = nullptr;
    signs::SignsChartView* signs_chart_ = nullptr;
    QWidget* help_window_ = nullptr;

    Result result_;
};

// The one nomogram window of the program: created on the first call (top-level, no owner),
// then shown, raised and activated. Closing it hides it and keeps the case entered.
NomogramWindow* show_nomogram(MainReadingsSource main_readings);

// The size the window opens at on a screen whose free part is `available` (logical pixels).
QSize opening_size(const QSize& available);

// The window's help text (HTML), in Portuguese.
QString help_html();

}  // namespace tepidex::nomogram
