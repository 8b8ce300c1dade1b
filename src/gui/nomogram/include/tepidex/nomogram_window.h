// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QWidget>

#include <functional>

#include "tepidex/case_model.h"
#include "tepidex/nomogram_case.h"
#include "tepidex/nomogram_fields.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

namespace tepidex {
class MomentField;
}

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

    // The case being edited: the window shows it and forwards every edit to it.
    casemodel::CaseModel& model() { return model_; }
    const casemodel::CaseModel& model() const { return model_; }
    // The case as entered, and its result as shown. A field that cannot be read gives NaN
    // here and its message in the result's field_errors.
    Inputs inputs() const { return model_.inputs(); }
    // Puts a whole case in, as a file just opened (no file path).
    void set_inputs(const Inputs& inputs) { model_.open(inputs, {}); }
    const Result& result() const { return model_.result(); }

    QWidget* help_window() const;

public slots:
    void bring_main_readings();
    void show_help();

signals:
    // The case commands ("Salvar caso", "Abrir caso", "Relatório…"): the program answers
    // them, with the main window's part of the case.
    void saveCaseRequested();
    void saveCaseAsRequested();
    void openCaseRequested();
    void reportRequested();
    // The case changed (after every edit, and when it is opened or saved).
    void inputsChanged();

private:
    struct RangeFields {
        QLineEdit* lo;
        QCheckBox* is_range;
        QLineEdit* hi;
    };
    // Labelled, and named for screen readers, by the fields' own labels.
    RangeFields range_row(QFormLayout* form, const char* name, casemodel::RangeRow row, Field lo,
                          Field hi);
    // A number field built from its facts, and the row under it that shows its error.
    QLineEdit* number_field(Field id);
    // A single number field's row: its label with its access key, the field and its unit.
    QLineEdit* number_row(QFormLayout* form, Field id);
    QWidget* with_unit(QLineEdit* edit, Field id);
    void add_error_row(QFormLayout* form, std::initializer_list<Field> fields);
    QLabel* error_row(QFormLayout* form, const QString& name);
    tepidex::MomentField* moment_field(casemodel::MomentField id, const char* name,
                                       const QString& accessible);
    void build();
    QGroupBox* build_case_group();
    void build_factor_rows(QFormLayout* form);
    QGroupBox* build_optional_group();
    QGroupBox* build_checklist_group();
    QWidget* build_commands();
    QGroupBox* build_result_group();
    // An edit of the user's, forwarded to the model; the message of the readings brought
    // from the main window no longer describes the case after it.
    template <class Edit>
    void edit(Edit&& e);
    // Everything shown, from the model: after every change of it.
    void show_model();
    void show_fields();
    void show_field_errors();
    void show_result();

    MainReadingsSource main_readings_;
    QLocale locale_;
    std::string separator_;
    casemodel::CaseModel model_;

    std::array<QLineEdit*, kFieldCount> fields_{};
    std::array<QLabel*, kFieldCount> field_error_{};  // the row that shows each field's error

    std::array<tepidex::MomentField*, casemodel::kMomentFieldCount> moment_fields_{};
    // The row under each moment that shows its error.
    std::array<QLabel*, casemodel::kMomentFieldCount> moment_error_{};
    tepidex::MomentField* first_when_ = nullptr;
    QLineEdit* first_rectal_ = nullptr;
    RangeFields ambient_{}, weight_{}, factor_{};
    QComboBox* condition_ = nullptr;
    QComboBox* ground_ = nullptr;
    QCheckBox* adjust_ = nullptr;
    QLabel* factor_derivation_ = nullptr;
    QLineEdit* t0_ = nullptr;
    QCheckBox* second_on_ = nullptr;
    tepidex::MomentField* second_when_ = nullptr;
    QLineEdit* second_rectal_ = nullptr;
    QCheckBox* alive_on_ = nullptr;
    tepidex::MomentField* alive_when_ = nullptr;
    QCheckBox* found_on_ = nullptr;
    tepidex::MomentField* found_when_ = nullptr;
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
    QLabel* warnings_ = nullptr;  // what the examiner should check, beside the result
    NomogramPlot* plot_ = nullptr;
    signs::SignsPanel* signs_ = nullptr;
    QLabel* signs_result_ = nullptr;
    signs::SignsChartView* signs_chart_ = nullptr;
    QWidget* help_window_ = nullptr;
};

// The one nomogram window of the program: created on the first call (top-level, no owner),
// then shown, raised and activated. Closing it hides it and keeps the case entered.
NomogramWindow* show_nomogram(MainReadingsSource main_readings);

// The size the window opens at on a screen whose free part is `available` (logical pixels).
QSize opening_size(const QSize& available);

// The window's plain title (kWindowTitle); the case's name and number may follow it.
QString window_title();

// The window's help text (HTML), in Portuguese; numbers with `decimal_separator`.
QString help_html(std::string_view decimal_separator);

}  // namespace tepidex::nomogram
