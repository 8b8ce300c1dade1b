// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include "tepidex/identification_group.h"
#include "tepidex/moment_qt.h"
#include "tepidex/nomogram_plot.h"

namespace tepidex::nomogram {
namespace {

const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QDateTimeEdit* date_time_edit(const char* name, const QString& accessible) {
    auto* e = new QDateTimeEdit;
    e->setObjectName(name);
    e->setDisplayFormat(kDateTimeFormat);
    e->setCalendarPopup(true);
    e->setAccessibleName(accessible);
    return e;
}

QDoubleSpinBox* number_box(const char* name, double low, double high, int decimals, double value,
                           const QString& unit) {
    auto* s = new QDoubleSpinBox;
    s->setObjectName(name);
    s->setRange(low, high);
    s->setDecimals(decimals);
    s->setSingleStep(decimals >= 2 ? 0.1 : 1.0);
    s->setValue(value);
    s->setSuffix(QStringLiteral(" ") + unit);
    // Typing replaces the number: the keyboard user enters values, not steps.
    s->setKeyboardTracking(true);
    return s;
}

// A label that the screen reader reads as text and the user may select.
QLabel* result_label(const char* name, const QString& accessible) {
    auto* l = new QLabel;
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setAccessibleDescription(accessible);
    return l;
}

}  // namespace

NomogramWindow::NomogramWindow(MainReadingsSource main_readings, QLocale locale, QWidget* parent)
    : QWidget(parent, Qt::Window),
      main_readings_(std::move(main_readings)),
      locale_(std::move(locale)),
      separator_(locale_.decimalPoint().toStdString()) {
    setObjectName(QStringLiteral("NomogramWindow"));
    setWindowTitle(QStringLiteral("Nomograma de Henssge"));
    setLocale(locale_);
    build();
    recompute();
}

NomogramWindow::~NomogramWindow() = default;

NomogramWindow::RangeRow NomogramWindow::range_row(QFormLayout* form, const QString& label,
                                                   const char* name, double low, double high,
                                                   int decimals, double value,
                                                   const QString& unit) {
    const QString plain = QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
    RangeRow r{};
    r.lo = number_box((std::string(name) + "_lo").c_str(), low, high, decimals, value, unit);
    r.is_range = new QCheckBox(QStringLiteral("faixa, até"));
    r.is_range->setObjectName(QString::fromLatin1(name) + QStringLiteral("_is_range"));
    r.is_range->setAccessibleName(plain + QStringLiteral(": informar uma faixa"));
    r.hi = number_box((std::string(name) + "_hi").c_str(), low, high, decimals, value, unit);
    r.hi->setAccessibleName(plain + QStringLiteral(", até"));
    r.hi->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(r.lo, 1);
    row->addWidget(r.is_range);
    row->addWidget(r.hi, 1);
    auto* l = new QLabel(label);
    l->setBuddy(r.lo);
    form->addRow(l, row);
    QDoubleSpinBox* hi = r.hi;
    QDoubleSpinBox* lo = r.lo;
    connect(r.is_range, &QCheckBox::toggled, this, [this, hi, lo](bool on) {
        hi->setEnabled(on);
        // A range starts as the one value entered so far.
        if (on && !filling_) hi->setValue(lo->value());
        recompute();
    });
    connect(r.lo, &QDoubleSpinBox::valueChanged, this, &NomogramWindow::recompute);
    connect(r.hi, &QDoubleSpinBox::valueChanged, this, &NomogramWindow::recompute);
    return r;
}

void NomogramWindow::build() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start(now.date(), QTime(now.time().hour(), now.time().minute()));

    auto* inputs = new QWidget;
    auto* column = new QVBoxLayout(inputs);
    identification_ = new IdentificationGroup;
    connect(identification_, &IdentificationGroup::identificationChanged, this,
            &NomogramWindow::recompute);
    column->addWidget(identification_);
    column->addWidget(build_case_group(start));
    column->addWidget(build_optional_group(start));
    column->addWidget(build_checklist_group());
    build_commands(column);
    column->addStretch(1);
    QGroupBox* resultBox = build_result_group();

    auto* scroll = new QScrollArea;
    scroll->setWidget(inputs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* top = new QHBoxLayout(this);
    top->addWidget(scroll, 0);
    top->addWidget(resultBox, 1);
    inputs->setMinimumWidth(inputs->sizeHint().width());
    scroll->setMinimumWidth(inputs->sizeHint().width() + 20);
    resize(1200, 760);
    first_when_->setFocus();
}

// The reading and the body.
QGroupBox* NomogramWindow::build_case_group(const QDateTime& start) {
    auto* caseBox = new QGroupBox(QStringLiteral("Leitura e corpo"));
    auto* form = new QFormLayout(caseBox);
    first_when_ = date_time_edit("first_when", QStringLiteral("Data e hora da leitura retal"));
    first_when_->setDateTime(start);
    auto* whenLabel = new QLabel(QStringLiteral("&Data e hora da leitura retal:"));
    whenLabel->setBuddy(first_when_);
    form->addRow(whenLabel, first_when_);
    first_rectal_ = number_box("first_rectal", 0.0, 50.0, 2, 30.0, QStringLiteral("°C"));
    auto* rectalLabel = new QLabel(QStringLiteral("Temperatura &retal:"));
    rectalLabel->setBuddy(first_rectal_);
    form->addRow(rectalLabel, first_rectal_);
    ambient_ = range_row(form, QStringLiteral("Temperatura &ambiente:"), "ambient", -30.0, 50.0, 1,
                         20.0, QStringLiteral("°C"));
    weight_ = range_row(form, QStringLiteral("&Peso do corpo:"), "weight", henssge::kMinWeight,
                        henssge::kMaxWeight, 1, 70.0, QStringLiteral("kg"));
    factor_ = range_row(form, QStringLiteral("&Fator corretivo:"), "factor", henssge::kMinFactor,
                        henssge::kMaxFactor, 2, 1.0, QString());

    build_factor_rows(form);

    t0_ = number_box("t0", henssge::kMinT0, henssge::kMaxT0, 1, henssge::kDefaultT0,
                     QStringLiteral("°C"));
    auto* t0Label = new QLabel(QStringLiteral("T&0, retal na morte:"));
    t0Label->setBuddy(t0_);
    form->addRow(t0Label, t0_);
    connect(t0_, &QDoubleSpinBox::valueChanged, this, &NomogramWindow::recompute);
    connect(first_rectal_, &QDoubleSpinBox::valueChanged, this, &NomogramWindow::recompute);
    return caseBox;
}

// The corrective factor: Henssge's table of conditions and the factor adjusted to the weight.
void NomogramWindow::build_factor_rows(QFormLayout* form) {
    condition_ = new QComboBox;
    condition_->setObjectName(QStringLiteral("factor_condition"));
    condition_->addItem(QStringLiteral("— escolha uma condição da tabela —"), QVariant());
    for (const henssge::FactorCondition& c : henssge::corrective_factor_table()) {
        condition_->addItem(qs(c.label) + QStringLiteral(" (") +
                                locale_.toString(c.factor, 'f', 2) + QStringLiteral(")"),
                            c.factor);
    }
    auto* conditionLabel = new QLabel(QStringLiteral("Condição da &tabela:"));
    conditionLabel->setBuddy(condition_);
    form->addRow(conditionLabel, condition_);
    factor_advice_ = result_label("factor_advice", QStringLiteral("Fator da tabela"));
    use_adjusted_ = new QPushButton(QStringLiteral("Usar fator a&justado ao peso"));
    use_adjusted_->setObjectName(QStringLiteral("use_adjusted"));
    use_adjusted_->setEnabled(false);
    auto* adviceRow = new QHBoxLayout;
    adviceRow->addWidget(factor_advice_, 1);
    adviceRow->addWidget(use_adjusted_);
    form->addRow(QString(), adviceRow);
    connect(condition_, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant f = condition_->currentData();
        if (f.isValid()) {
            factor_.is_range->setChecked(false);
            factor_.lo->setValue(f.toDouble());
        }
        update_factor_advice();
    });
    connect(weight_.lo, &QDoubleSpinBox::valueChanged, this, &NomogramWindow::update_factor_advice);
    connect(use_adjusted_, &QPushButton::clicked, this, [this] {
        if (advice_ && advice_->adjusted) {
            factor_.is_range->setChecked(false);
            factor_.lo->setValue(*advice_->adjusted);
        }
    });
}

// Optional readings and moments, each enabled by its check box.
QGroupBox* NomogramWindow::build_optional_group(const QDateTime& start) {
    auto* moreBox = new QGroupBox(QStringLiteral("Opcional"));
    auto* more = new QFormLayout(moreBox);
    second_on_ = new QCheckBox(QStringLiteral("&Segunda leitura retal em:"));
    second_on_->setObjectName(QStringLiteral("second_on"));
    second_when_ = date_time_edit("second_when", QStringLiteral("Data e hora da 2ª leitura"));
    second_when_->setDateTime(start.addSecs(3600));
    more->addRow(second_on_, second_when_);
    second_rectal_ = number_box("second_rectal", 0.0, 50.0, 2, 29.0, QStringLiteral("°C"));
    auto* secondLabel = new QLabel(QStringLiteral("Te&mperatura da 2ª leitura:"));
    secondLabel->setBuddy(second_rectal_);
    more->addRow(secondLabel, second_rectal_);
    alive_on_ = new QCheckBox(QStringLiteral("&Visto com vida pela última vez em:"));
    alive_on_->setObjectName(QStringLiteral("alive_on"));
    alive_when_ = date_time_edit("alive_when", QStringLiteral("Visto com vida pela última vez"));
    alive_when_->setDateTime(start.addDays(-1));
    more->addRow(alive_on_, alive_when_);
    found_on_ = new QCheckBox(QStringLiteral("&Encontrado morto em:"));
    found_on_->setObjectName(QStringLiteral("found_on"));
    found_when_ = date_time_edit("found_when", QStringLiteral("Encontrado morto"));
    found_when_->setDateTime(start.addSecs(-3600));
    more->addRow(found_on_, found_when_);
    for (auto [on, edit] : {std::pair{second_on_, second_when_}, std::pair{alive_on_, alive_when_},
                            std::pair{found_on_, found_when_}}) {
        edit->setEnabled(false);
        QDateTimeEdit* e = edit;
        connect(on, &QCheckBox::toggled, e, &QWidget::setEnabled);
        connect(on, &QCheckBox::toggled, this, &NomogramWindow::recompute);
        connect(e, &QDateTimeEdit::dateTimeChanged, this, &NomogramWindow::recompute);
    }
    second_rectal_->setEnabled(false);
    connect(second_on_, &QCheckBox::toggled, second_rectal_, &QWidget::setEnabled);
    connect(first_when_, &QDateTimeEdit::dateTimeChanged, this, &NomogramWindow::recompute);
    connect(second_rectal_, &QDoubleSpinBox::valueChanged, this, &NomogramWindow::recompute);
    return moreBox;
}

// The conditions under which the method must not be used.
QGroupBox* NomogramWindow::build_checklist_group() {
    auto* checkBox = new QGroupBox(QStringLiteral("Não use o método se:"));
    auto* checks = new QVBoxLayout(checkBox);
    std::size_t i = 0;
    for (const ContraindicationText& c : contraindications()) {
        auto* box = new QCheckBox(qs(c.label));
        box->setObjectName(QStringLiteral("contraindication_%1").arg(i));
        connect(box, &QCheckBox::toggled, this, &NomogramWindow::recompute);
        checks->addWidget(box);
        checklist_[i++] = box;
    }
    return checkBox;
}

// The main window's readings, the help and the case commands.
void NomogramWindow::build_commands(QVBoxLayout* column) {
    // The main window's readings, and the help.
    bring_ = new QPushButton(QStringLiteral("Tra&zer leituras da janela principal"));
    bring_->setObjectName(QStringLiteral("bring_main"));
    connect(bring_, &QPushButton::clicked, this, &NomogramWindow::bring_main_readings);
    help_ = new QPushButton(QStringLiteral("Aj&uda"));
    help_->setObjectName(QStringLiteral("help"));
    connect(help_, &QPushButton::clicked, this, &NomogramWindow::show_help);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &NomogramWindow::show_help);
    auto* close = new QPushButton(QStringLiteral("Fec&har"));
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bring_);
    buttons->addStretch(1);
    buttons->addWidget(help_);
    buttons->addWidget(close);
    column->addLayout(buttons);
    auto* caseButtons = new QHBoxLayout;
    for (auto [name, text, request] :
         {std::tuple{"save_case", "Salvar &caso…", &NomogramWindow::saveCaseRequested},
          std::tuple{"open_case", "A&brir caso…", &NomogramWindow::openCaseRequested},
          std::tuple{"report", "Re&latório…", &NomogramWindow::reportRequested}}) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, request);
        caseButtons->addWidget(b);
    }
    caseButtons->addStretch(1);
    column->addLayout(caseButtons);
    bridge_message_ =
        result_label("bridge_message", QStringLiteral("Leituras da janela principal"));
    column->addWidget(bridge_message_);
}

// The result and the plot.
QGroupBox* NomogramWindow::build_result_group() {
    // The result and the plot.
    auto* resultBox = new QGroupBox(QStringLiteral("Resultado"));
    auto* results = new QVBoxLayout(resultBox);
    verdict_ = result_label("verdict", QStringLiteral("Resultado"));
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    first_hours_ = result_label("first_hours", QStringLiteral("1ª leitura, horas desde a morte"));
    first_interval_ = result_label("first_interval", QStringLiteral("1ª leitura, intervalo"));
    second_hours_ = result_label("second_hours", QStringLiteral("2ª leitura, horas desde a morte"));
    second_interval_ = result_label("second_interval", QStringLiteral("2ª leitura, intervalo"));
    agreement_ = result_label("agreement", QStringLiteral("Concordância das leituras"));
    conditional_ = result_label("conditional", QStringLiteral("Intervalo condicional"));
    newton_ = result_label("newton", QStringLiteral("Comparação com Newton"));
    for (QLabel* l : {verdict_, first_hours_, first_interval_, second_hours_, second_interval_,
                      agreement_, conditional_, newton_}) {
        results->addWidget(l);
    }
    plot_ = new NomogramPlot;
    results->addWidget(plot_, 1);
    return resultBox;
}

Inputs NomogramWindow::inputs() const {
    Inputs in;
    in.first = {to_moment(first_when_->dateTime()), first_rectal_->value()};
    const auto range = [](const RangeRow& r) {
        return henssge::Range{r.lo->value(),
                              r.is_range->isChecked() ? r.hi->value() : r.lo->value()};
    };
    in.ambient = range(ambient_);
    in.weight = range(weight_);
    in.factor = range(factor_);
    if (const int row = condition_->currentIndex(); row > 0) {
        in.condition = henssge::corrective_factor_table()[std::size_t(row - 1)].id;
    }
    in.t0 = t0_->value();
    if (second_on_->isChecked()) {
        in.second = Reading{to_moment(second_when_->dateTime()), second_rectal_->value()};
    }
    if (alive_on_->isChecked()) in.last_seen_alive = to_moment(alive_when_->dateTime());
    if (found_on_->isChecked()) in.found_dead = to_moment(found_when_->dateTime());
    for (std::size_t i = 0; i < kContraindicationCount; ++i) {
        in.ticked[i] = checklist_[i]->isChecked();
    }
    in.identification = identification_->identification();
    return in;
}

void NomogramWindow::set_inputs(const Inputs& in) {
    filling_ = true;
    first_when_->setDateTime(to_qdatetime(in.first.when));
    first_rectal_->setValue(in.first.rectal);
    // Before the factor: choosing a condition puts the table's factor in the field.
    const auto table = henssge::corrective_factor_table();
    const auto chosen = std::find_if(table.begin(), table.end(),
                                     [&](const auto& c) { return c.id == in.condition; });
    condition_->setCurrentIndex(chosen == table.end() ? 0 : int(chosen - table.begin()) + 1);
    for (auto [row, r] : {std::pair{&ambient_, in.ambient}, std::pair{&weight_, in.weight},
                          std::pair{&factor_, in.factor}}) {
        row->is_range->setChecked(r.lo != r.hi);
        row->lo->setValue(r.lo);
        row->hi->setValue(r.hi);
    }
    t0_->setValue(in.t0);
    second_on_->setChecked(in.second.has_value());
    if (in.second) {
        second_when_->setDateTime(to_qdatetime(in.second->when));
        second_rectal_->setValue(in.second->rectal);
    }
    alive_on_->setChecked(in.last_seen_alive.has_value());
    if (in.last_seen_alive) alive_when_->setDateTime(to_qdatetime(*in.last_seen_alive));
    found_on_->setChecked(in.found_dead.has_value());
    if (in.found_dead) found_when_->setDateTime(to_qdatetime(*in.found_dead));
    for (std::size_t i = 0; i < kContraindicationCount; ++i) {
        checklist_[i]->setChecked(in.ticked[i]);
    }
    identification_->set_identification(in.identification);
    filling_ = false;
    recompute();
}

void NomogramWindow::recompute() {
    if (filling_ || verdict_ == nullptr) return;
    result_ = build_result(inputs(), separator_);
    show_result();
    emit inputsChanged();
}

void NomogramWindow::show_result() {
    const Result& r = result_;
    verdict_->setText(qs(r.verdict));
    QPalette pal = verdict_->palette();
    pal.setColor(QPalette::WindowText, r.applicable ? QColor(0, 90, 0) : QColor(170, 0, 0));
    verdict_->setPalette(pal);
    first_hours_->setText(QStringLiteral("1ª leitura: ") + qs(r.first.hours_text));
    first_interval_->setText(qs(r.first.interval_text));
    first_interval_->setVisible(!r.first.interval_text.empty());
    second_hours_->setVisible(r.second.has_value());
    second_interval_->setVisible(r.second && !r.second->interval_text.empty());
    if (r.second) {
        second_hours_->setText(QStringLiteral("2ª leitura: ") + qs(r.second->hours_text));
        second_interval_->setText(qs(r.second->interval_text));
    } else {
        second_hours_->clear();
        second_interval_->clear();
    }
    agreement_->setText(qs(r.agreement_text));
    agreement_->setVisible(!r.agreement_text.empty());
    QPalette warn = agreement_->palette();
    warn.setColor(QPalette::WindowText,
                  r.readings_disagree ? QColor(170, 0, 0) : palette().color(QPalette::WindowText));
    agreement_->setPalette(warn);
    conditional_->setText(qs(r.conditional_text));
    conditional_->setVisible(!r.conditional_text.empty());
    newton_->setText(qs(r.newton_text));
    plot_->show_plot(r.plot, qs(r.plot_summary));
}

void NomogramWindow::update_factor_advice() {
    const QVariant f = condition_->currentData();
    if (!f.isValid()) {
        advice_.reset();
        factor_advice_->clear();
        use_adjusted_->setEnabled(false);
        return;
    }
    advice_ = factor_advice(f.toDouble(), weight_.lo->value(), separator_);
    factor_advice_->setText(qs(advice_->text));
    use_adjusted_->setEnabled(advice_->adjusted.has_value());
}

void NomogramWindow::bring_main_readings() {
    if (!main_readings_) return;
    Inputs in = inputs();
    const std::chrono::local_days day =
        std::chrono::floor<std::chrono::days>(to_moment(first_when_->dateTime()));
    if (const std::optional<std::string> refusal =
            nomogram::bring_main_readings(main_readings_(), day, in)) {
        bridge_message_->setText(qs(*refusal));
        return;
    }
    set_inputs(in);
    bridge_message_->setText(QStringLiteral(
        "Leituras trazidas da janela principal: temperatura ambiente e duas leituras retais, "
        "no dia da leitura acima."));
}

void NomogramWindow::show_help() {
    if (help_window_ == nullptr) {
        auto* dialog = new QDialog(this, Qt::Window);
        dialog->setObjectName(QStringLiteral("nomogram_help"));
        dialog->setWindowTitle(QStringLiteral("Ajuda — Nomograma de Henssge"));
        auto* text = new QTextBrowser;
        text->setObjectName(QStringLiteral("help_text"));
        text->setAccessibleName(QStringLiteral("Ajuda do nomograma de Henssge"));
        text->setOpenExternalLinks(false);
        text->setHtml(help_html());
        auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
        close->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
        connect(close, &QDialogButtonBox::rejected, dialog, &QDialog::hide);
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(text);
        layout->addWidget(close);
        dialog->resize(640, 560);
        help_window_ = dialog;
    }
    help_window_->show();
    help_window_->raise();
    help_window_->activateWindow();
}

QWidget* NomogramWindow::help_window() const {
    return help_window_;
}

NomogramWindow* show_nomogram(MainReadingsSource main_readings) {
    static QPointer<NomogramWindow> window;
    if (window.isNull()) {
        window = new NomogramWindow(std::move(main_readings));
        // Closing only hides it; it goes with the program, before the application object.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete window.data(); });
    }
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace tepidex::nomogram
