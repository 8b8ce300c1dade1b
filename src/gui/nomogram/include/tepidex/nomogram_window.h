// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QWidget>

#include <functional>

#include "tepidex/nomogram_case.h"

class QCheckBox;
class QComboBox;
class QDateTime;
class QDateTimeEdit;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QVBoxLayout;
class QLabel;
class QPushButton;
class QTextBrowser;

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

    // The case as entered, and its result as shown.
    Inputs inputs() const;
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
        QDoubleSpinBox* lo;
        QCheckBox* is_range;
        QDoubleSpinBox* hi;
    };
    RangeRow range_row(QFormLayout* form, const QString& label, const char* name, double low,
                       double high, int decimals, double value, const QString& unit);
    void build();
    QGroupBox* build_case_group(const QDateTime& start);
    void build_factor_rows(QFormLayout* form);
    QGroupBox* build_optional_group(const QDateTime& start);
    QGroupBox* build_checklist_group();
    void build_commands(QVBoxLayout* column);
    QGroupBox* build_result_group();
    void show_result();
    void update_factor_advice();

    MainReadingsSource main_readings_;
    QLocale locale_;
    std::string separator_;
    bool filling_ = false;  // set_inputs in progress: one recompute at its end

    QDateTimeEdit* first_when_ = nullptr;
    QDoubleSpinBox* first_rectal_ = nullptr;
    RangeRow ambient_{}, weight_{}, factor_{};
    QComboBox* condition_ = nullptr;
    QLabel* factor_advice_ = nullptr;
    QPushButton* use_adjusted_ = nullptr;
    QDoubleSpinBox* t0_ = nullptr;
    QCheckBox* second_on_ = nullptr;
    QDateTimeEdit* second_when_ = nullptr;
    QDoubleSpinBox* second_rectal_ = nullptr;
    QCheckBox* alive_on_ = nullptr;
    QDateTimeEdit* alive_when_ = nullptr;
    QCheckBox* found_on_ = nullptr;
    QDateTimeEdit* found_when_ = nullptr;
    std::array<QCheckBox*, kContraindicationCount> checklist_{};
    QPushButton* bring_ = nullptr;
    QLabel* bridge_message_ = nullptr;
    QPushButton* help_ = nullptr;
    IdentificationGroup* identification_ = nullptr;

    QLabel* verdict_ = nullptr;
    QLabel* first_hours_ = nullptr;
    QLabel* first_interval_ = nullptr;
    QLabel* second_hours_ = nullptr;
    QLabel* second_interval_ = nullptr;
    QLabel* agreement_ = nullptr;
    QLabel* conditional_ = nullptr;
    QLabel* newton_ = nullptr;
    NomogramPlot* plot_ = nullptr;
    QWidget* help_window_ = nullptr;

    std::optional<FactorAdvice> advice_;
    Result result_;
};

// The one nomogram window of the program: created on the first call (top-level, no owner),
// then shown, raised and activated. Closing it hides it and keeps the case entered.
NomogramWindow* show_nomogram(MainReadingsSource main_readings);

// The window's help text (HTML), in Portuguese.
QString help_html();

}  // namespace tepidex::nomogram
