// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QStylePainter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "tepidex/factor.h"
#include "tepidex/identification_group.h"
#include "tepidex/moment_field.h"
#include "tepidex/moment_qt.h"
#include "tepidex/nomogram_plot.h"
#include "tepidex/qt_adaptor.h"
#include "tepidex/signs_chart_view.h"
#include "tepidex/signs_panel.h"
#include "tepidex/wheel_scrolls_page.h"

namespace tepidex::nomogram {
namespace {

const QString kErrorFrame =
    QStringLiteral("QLineEdit { border: 2px solid %1; }").arg(css(kWarningColour));

// A scroll area that asks for its widget's whole width (QScrollArea asks for at most 36 lines'
// height of it): the fields are laid out whole wherever the window has the room.
class WholeWidthScroll : public QScrollArea {
public:
    QSize sizeHint() const override {
        QSize hint = QScrollArea::sizeHint();
        if (widget() != nullptr) {
            hint.setWidth(std::max(hint.width(), widget()->sizeHint().width() +
                                                     verticalScrollBar()->sizeHint().width()));
        }
        return hint;
    }
};

// A borderless scroll area that the Tab key passes over, its widget following its size.
QScrollArea* scroll_area(QWidget* widget, QScrollArea* scroll = new QScrollArea) {
    scroll->setWidget(widget);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    return scroll;
}

// A choice list whose field, where it is narrower than the choice, shows the choice cut short
// with "…" (Qt's styles clip it, "terra sec", which reads as another word), and whose list
// opens wide enough for every choice whole; the field's tooltip gives the choice whole too.
class ElidingComboBox : public QComboBox {
public:
    ElidingComboBox() { connect(this, &QComboBox::currentTextChanged, this, &QWidget::setToolTip); }
    void showPopup() override {
        int widest = 0;
        for (int row = 0; row < count(); ++row)
            widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(row)));
        // The item's own margins and a scroll bar beside it.
        view()->setMinimumWidth(widest + 4 * view()->fontMetrics().averageCharWidth() +
                                style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, this);
        option.currentText =
            fontMetrics().elidedText(option.currentText, Qt::ElideRight, text.width() - 2);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

// A wrapped line in a form inside a scroll area: the scroll area gives its widget the height
// of the widget's size hint, never asking the height for the width, and a wrapped QLabel's
// hint is its text wrapped at a width of its own guessing, narrower than the row: the row came
// out lines taller than the text, a blank gap above the line. Its hint is the height its text
// takes at the width it was given, asked again whenever that width changes.
class FittedLabel : public QLabel {
public:
    QSize sizeHint() const override {
        QSize hint = QLabel::sizeHint();
        if (wordWrap() && width() > 0) hint.setHeight(heightForWidth(width()));
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->oldSize().width() != width()) updateGeometry();
    }
};

// A label that the screen reader reads as text and the user may select.
QLabel* result_label(const char* name, const QString& accessible, QLabel* l = new QLabel) {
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
      separator_(locale_.decimalPoint().toStdString()),
      // A new case proposes the present minute for the reading; nothing else is made up.
      model_(separator_, to_moment(QDateTime::currentDateTime())) {
    setObjectName(QStringLiteral("NomogramWindow"));
    setWindowTitle(window_title());
    setLocale(locale_);
    build();
    model_.subscribe([this] { show_model(); });
    show_model();
}

template <class Edit>
void NomogramWindow::edit(Edit&& e) {
    bridge_message_->clear();
    e();
}

NomogramWindow::~NomogramWindow() = default;

QLineEdit* NomogramWindow::number_field(Field id) {
    const FieldSpec& f = field_spec(id);
    auto* e = new QLineEdit;
    e->setObjectName(qs(f.name));
    e->setToolTip(qs(field_rule(id, separator_)));
    e->setAccessibleDescription(e->toolTip());
    // Wide enough for the longest value the field takes, no wider: the form stays narrow.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-000,000")) + 16);
    fields_[static_cast<std::size_t>(id)] = e;
    // The window's own writes from the model are made with the field's signals held.
    connect(e, &QLineEdit::textChanged, this, [this, id](const QString& text) {
        edit([&] { model_.set_text(id, text.toStdString()); });
    });
    return e;
}

// The unit beside the field, outside the text, so that what is typed is only the number.
QWidget* NomogramWindow::with_unit(QLineEdit* edit, Field id) {
    const std::string_view unit = field_spec(id).unit;
    if (unit.empty()) return edit;
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit);
    row->addWidget(new QLabel(qs(unit)));
    row->addStretch(1);
    return box;
}

// One message row under the fields it speaks for, shown only while one of them is wrong.
QLabel* NomogramWindow::error_row(QFormLayout* form, const QString& name) {
    QLabel* l = result_label("", QStringLiteral("Erro no campo"));
    l->setObjectName(name + QStringLiteral("_error"));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kWarningColour);
    l->setPalette(pal);
    l->hide();
    form->addRow(QString(), l);
    return l;
}

void NomogramWindow::add_error_row(QFormLayout* form, std::initializer_list<Field> ids) {
    QLabel* l = error_row(form, qs(field_spec(*ids.begin()).name));
    for (Field id : ids) field_error_[static_cast<std::size_t>(id)] = l;
}

// A moment field bound to the model's text for `id`, with its error row under it. The text
// goes to the model as typed; the field writes a moment it reads in full once it is left.
tepidex::MomentField* NomogramWindow::moment_field(casemodel::MomentField id, const char* name,
                                                   const QString& accessible) {
    auto* e = new tepidex::MomentField;
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(accessible);
    moment_fields_[static_cast<std::size_t>(id)] = e;
    connect(e, &tepidex::MomentField::momentEdited, this,
            [this, e, id] { edit([&] { model_.set_moment_text(id, e->text().toStdString()); }); });
    return e;
}

// A field's label as its row shows it: "&" before the access key its FieldSpec gives, and a colon
// ("Temperatura &retal:").
static QString label_with_key(Field id) {
    const FieldSpec& f = field_spec(id);
    std::string text(f.label);
    if (f.access_key >= 0) text.insert(static_cast<std::size_t>(f.access_key), "&");
    return qs(text) + QLatin1Char(':');
}

QLineEdit* NomogramWindow::number_row(QFormLayout* form, Field id) {
    QLineEdit* e = number_field(id);
    e->setAccessibleName(qs(field_spec(id).label) + QLatin1Char(':'));
    auto* label = new QLabel(label_with_key(id));
    label->setBuddy(e);
    form->addRow(label, with_unit(e, id));
    add_error_row(form, {id});
    return e;
}

NomogramWindow::RangeFields NomogramWindow::range_row(QFormLayout* form, const char* name,
                                                      casemodel::RangeRow row_id, Field lo,
                                                      Field hi) {
    const QString plain = qs(field_spec(lo).label);
    RangeFields r{};
    r.lo = number_field(lo);
    r.lo->setAccessibleName(plain);
    r.is_range = new QCheckBox(QStringLiteral("faixa, até"));
    r.is_range->setObjectName(QString::fromLatin1(name) + QStringLiteral("_is_range"));
    r.is_range->setAccessibleName(plain + QStringLiteral(": informar uma faixa"));
    r.hi = number_field(hi);
    r.hi->setAccessibleName(qs(field_spec(hi).label));
    r.hi->setEnabled(false);
    auto* row = new QHBoxLayout;
    row->addWidget(r.lo);
    row->addWidget(r.is_range);
    // The "até" field beside the check box, the room left over after it.
    row->addWidget(with_unit(r.hi, hi));
    row->addStretch(1);
    auto* l = new QLabel(label_with_key(lo));
    l->setBuddy(r.lo);
    form->addRow(l, row);
    add_error_row(form, {lo, hi});
    connect(r.is_range, &QCheckBox::toggled, this,
            [this, row_id](bool on) { edit([&] { model_.set_range(row_id, on); }); });
    return r;
}

void NomogramWindow::build() {
    auto* inputs = new QWidget;
    auto* column = new QVBoxLayout(inputs);
    identification_ = new IdentificationGroup;
    connect(identification_, &IdentificationGroup::identificationChanged, this, [this] {
        edit([&] { model_.set_identification(identification_->identification()); });
    });
    column->addWidget(identification_);
    column->addWidget(build_case_group());
    column->addWidget(build_optional_group());
    column->addWidget(build_checklist_group());
    column->addStretch(1);
    QWidget* commands = build_commands();
    QGroupBox* resultBox = build_result_group();

    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    auto* scroll = scroll_area(inputs, new WholeWidthScroll);
    // The fields scroll up and down; the column is never narrower than its fields.
    scroll->setMinimumWidth(inputs->minimumSizeHint().width() + bar);
    // The signs at the scene have a tab of their own beside the reading and its conditions:
    // most cases have none, and the panel is as tall as the table of criteria.
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("input_tabs"));
    tabs->addTab(scroll, QStringLiteral("Leitura e condições"));
    signs_ = new signs::SignsPanel;
    signs_->setLocale(locale_);
    tabs->addTab(signs_, QStringLiteral("Sinais no local"));
    // A sign examined without a readable moment gives no finding; the model is told so, and
    // withholds the case until it is mended rather than combine the others without it.
    connect(signs_, &signs::SignsPanel::findingsChanged, this, [this] {
        // The findings first: the model shown back to the panel must hold the panel's own.
        edit([&] {
            model_.set_signs(signs_->findings());
            model_.set_signs_entry_error(signs_->entry_error().toStdString());
        });
    });
    // The result scrolls on its own, the conclusion at its top: on a short screen the plot
    // and the signs' chart go below the fold instead of pushing the window off the screen.
    auto* results = scroll_area(resultBox);
    results->setObjectName(QStringLiteral("result_scroll"));
    results->setMinimumWidth(resultBox->minimumSizeHint().width() + bar);

    // Fields and result side by side. Where the window is narrower than both (a small
    // screen, a large scale) they scroll sideways, and the window's own least size stays
    // that of the command rows, which stay in view under them.
    auto* body = new QWidget;
    auto* side = new QHBoxLayout(body);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(tabs, 0);
    side->addWidget(results, 1);
    auto* content = scroll_area(body);
    content->setObjectName(QStringLiteral("content_scroll"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(content, 1);
    top->addWidget(commands, 0);
    resize(opening_size(screen()->availableGeometry().size()));
    first_when_->setFocus();
}

// The reading and the body.
QGroupBox* NomogramWindow::build_case_group() {
    auto* caseBox = new QGroupBox(QStringLiteral("Leitura e corpo"));
    auto* form = new QFormLayout(caseBox);
    first_when_ = moment_field(casemodel::MomentField::FirstReading, "first_when",
                               QStringLiteral("Data e hora da leitura retal"));
    auto* whenLabel = new QLabel(QStringLiteral("&Data e hora da leitura retal:"));
    whenLabel->setBuddy(first_when_);
    form->addRow(whenLabel, first_when_);
    moment_error_[0] = error_row(form, QStringLiteral("first_when"));
    first_rectal_ = number_row(form, Field::FirstRectal);
    using casemodel::RangeRow;
    ambient_ = range_row(form, "ambient", RangeRow::Ambient, Field::AmbientLo, Field::AmbientHi);
    weight_ = range_row(form, "weight", RangeRow::Weight, Field::WeightLo, Field::WeightHi);
    factor_ = range_row(form, "factor", RangeRow::Factor, Field::FactorLo, Field::FactorHi);

    build_factor_rows(form);

    t0_ = number_row(form, Field::T0);
    return caseBox;
}

// The corrective factor built from Henssge's tables: the condition (table 1), the ground
// (table 2) and, on request, the weight (table 3). The model decides what the factor field
// holds; the ground rows that do not fit the chosen condition are shown disabled.
void NomogramWindow::build_factor_rows(QFormLayout* form) {
    const auto value_text = [this](henssge::Range r) {
        std::string t = fixed_text(r.lo, 2, separator_);
        if (r.hi != r.lo) t += "–" + fixed_text(r.hi, 2, separator_);
        return qs(t);
    };
    condition_ = new ElidingComboBox;
    condition_->setObjectName(QStringLiteral("factor_condition"));
    condition_->addItem(QStringLiteral("— escolha uma condição da tabela —"), QVariant());
    for (const factor::Condition& c : factor::conditions()) {
        condition_->addItem(
            qs(c.label) + QStringLiteral(" (") + value_text(c.factor) + QStringLiteral(")"),
            qs(c.id));
    }
    auto* conditionLabel = new QLabel(QStringLiteral("Condição da &tabela:"));
    conditionLabel->setBuddy(condition_);
    form->addRow(conditionLabel, condition_);

    ground_ = new ElidingComboBox;
    ground_->setObjectName(QStringLiteral("factor_ground"));
    for (const factor::GroundRule& g : factor::ground_rules()) {
        QString change = g.kind == factor::GroundKind::Factor
                             ? value_text(g.value)
                             : (g.value.lo < 0 ? QStringLiteral("−") : QStringLiteral("+")) +
                                   qs(fixed_text(std::abs(g.value.lo), 1, separator_));
        ground_->addItem(g.value.lo == 0.0 && g.kind == factor::GroundKind::Addition
                             ? qs(g.label)
                             : qs(g.label) + QStringLiteral(" (") + change + QStringLiteral(")"),
                         qs(g.id));
    }
    auto* groundLabel = new QLabel(QStringLiteral("Superfície sob o corpo (tabela &2):"));
    groundLabel->setBuddy(ground_);
    form->addRow(groundLabel, ground_);

    adjust_ = new QCheckBox(QStringLiteral("A&justar o fator ao peso (tabela 3)"));
    adjust_->setObjectName(QStringLiteral("factor_adjust"));
    form->addRow(QString(), adjust_);
    factor_derivation_ =
        result_label("factor_derivation", QStringLiteral("Origem do fator"), new FittedLabel);
    form->addRow(QString(), factor_derivation_);

    // Choosing the row already shown is a choice too (it makes the factor follow the tables
    // again): "activated" tells of it, "currentIndexChanged" of a change made otherwise.
    for (auto signal : {&QComboBox::activated, &QComboBox::currentIndexChanged}) {
        connect(condition_, signal, this, [this](int row) {
            edit([&] {
                model_.choose_condition(condition_->itemData(row).toString().toStdString());
            });
        });
        connect(ground_, signal, this, [this](int row) {
            edit([&] { model_.choose_ground(ground_->itemData(row).toString().toStdString()); });
            show_model();  // a refused row goes back to the one chosen
        });
    }
    for (QComboBox* box : {condition_, ground_}) {
        wheel_scrolls_page(box);
        // As wide as the longest choice where there is room; where there is not, the choice
        // shown is cut short (the list still shows it whole) rather than the form widening
        // the window past a small screen.
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 24);
    }
    connect(adjust_, &QCheckBox::toggled, this,
            [this](bool on) { edit([&] { model_.set_adjust_to_weight(on); }); });
}

// Optional readings and moments, each enabled by its check box.
QGroupBox* NomogramWindow::build_optional_group() {
    auto* moreBox = new QGroupBox(QStringLiteral("Opcional"));
    auto* more = new QFormLayout(moreBox);
    second_on_ = new QCheckBox(QStringLiteral("&Segunda leitura retal em:"));
    second_on_->setObjectName(QStringLiteral("second_on"));
    using casemodel::MomentField;
    second_when_ = moment_field(MomentField::SecondReading, "second_when",
                                QStringLiteral("Data e hora da 2ª leitura"));
    more->addRow(second_on_, second_when_);
    moment_error_[1] = error_row(more, QStringLiteral("second_when"));
    second_rectal_ = number_row(more, Field::SecondRectal);
    alive_on_ = new QCheckBox(QLatin1Char('&') + qs(kLastSeenAlive) + QStringLiteral(" em:"));
    alive_on_->setObjectName(QStringLiteral("alive_on"));
    alive_when_ = moment_field(MomentField::LastSeenAlive, "alive_when", qs(kLastSeenAlive));
    more->addRow(alive_on_, alive_when_);
    moment_error_[2] = error_row(more, QStringLiteral("alive_when"));
    found_on_ = new QCheckBox(QLatin1Char('&') + qs(kFoundDead) + QStringLiteral(" em:"));
    found_on_->setObjectName(QStringLiteral("found_on"));
    found_when_ = moment_field(MomentField::FoundDead, "found_when", qs(kFoundDead));
    more->addRow(found_on_, found_when_);
    moment_error_[3] = error_row(more, QStringLiteral("found_when"));
    // Ticked, a moment is the case's: the second reading starts at the first's minute, the
    // others blank and ready for typing; never at the clock's "now".
    for (auto [on, when, id] : {std::tuple{second_on_, second_when_, MomentField::SecondReading},
                                std::tuple{alive_on_, alive_when_, MomentField::LastSeenAlive},
                                std::tuple{found_on_, found_when_, MomentField::FoundDead}}) {
        connect(on, &QCheckBox::toggled, this, [this, when = when, id = id](bool checked) {
            edit([&] { model_.set_moment_given(id, checked); });
            if (checked && when->text().isEmpty()) when->setFocus(Qt::OtherFocusReason);
        });
    }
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
        connect(box, &QCheckBox::toggled, this,
                [this, i](bool on) { edit([&] { model_.set_ticked(i, on); }); });
        checks->addWidget(box);
        checklist_[i++] = box;
    }
    return checkBox;
}

// The main window's readings, the help and the case commands, under the fields and the
// result and outside their scrolling, so that they are always in view.
QWidget* NomogramWindow::build_commands() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("commands"));
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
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
    // One row: the case commands, the main window's readings, then the help and closing.
    auto* buttons = new QHBoxLayout;
    for (auto [name, text, request] :
         {std::tuple{"save_case", "Salvar &caso", &NomogramWindow::saveCaseRequested},
          // Every letter of its text is another control's access key: Ctrl+Shift+S instead.
          std::tuple{"save_case_as", "Salvar caso como…", &NomogramWindow::saveCaseAsRequested},
          std::tuple{"open_case", "A&brir caso…", &NomogramWindow::openCaseRequested},
          std::tuple{"report", "Re&latório…", &NomogramWindow::reportRequested}}) {
        auto* b = new QPushButton(QString::fromUtf8(text));
        b->setObjectName(QLatin1String(name));
        connect(b, &QPushButton::clicked, this, request);
        buttons->addWidget(b);
    }
    // Ctrl+S saves in this window; in the main window the same keys end the program, as they
    // always have there.
    auto* save = new QShortcut(QKeySequence::Save, this);
    connect(save, &QShortcut::activated, this, &NomogramWindow::saveCaseRequested);
    auto* save_as = new QShortcut(QKeySequence::SaveAs, this);
    connect(save_as, &QShortcut::activated, this, &NomogramWindow::saveCaseAsRequested);
    buttons->addWidget(bring_);
    buttons->addStretch(1);
    buttons->addWidget(help_);
    buttons->addWidget(close);
    column->addLayout(buttons);
    bridge_message_ =
        result_label("bridge_message", QStringLiteral("Leituras da janela principal"));
    column->addWidget(bridge_message_);
    return bar;
}

// The result and the plot.
QGroupBox* NomogramWindow::build_result_group() {
    // The result and the plot.
    auto* resultBox = new QGroupBox(QStringLiteral("Resultado"));
    auto* results = new QVBoxLayout(resultBox);
    auto* heading = new QLabel(QStringLiteral("Conclusão"));
    heading->setObjectName(QStringLiteral("conclusion_heading"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.15);
    heading->setFont(big);
    results->addWidget(heading);
    verdict_ = result_label("verdict", QStringLiteral("Conclusão"));
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);
    conclusion_details_ =
        result_label("conclusion_details", QStringLiteral("Conclusão, de onde vem cada limite"));
    first_hours_ = result_label("first_hours", QStringLiteral("1ª leitura, horas desde a morte"));
    first_interval_ = result_label("first_interval", QStringLiteral("1ª leitura, intervalo"));
    second_hours_ = result_label("second_hours", QStringLiteral("2ª leitura, horas desde a morte"));
    second_interval_ = result_label("second_interval", QStringLiteral("2ª leitura, intervalo"));
    agreement_ = result_label("agreement", QStringLiteral("Concordância das leituras"));
    conditional_ = result_label("conditional", QStringLiteral("Intervalo condicional"));
    newton_ = result_label("newton", QStringLiteral("Comparação com Newton"));
    warnings_ = result_label("warnings", QStringLiteral("Avisos sobre os dados"));
    QPalette warn = warnings_->palette();
    warn.setColor(QPalette::WindowText, QColor(150, 70, 0));
    warnings_->setPalette(warn);
    warnings_->hide();
    for (QLabel* l : {verdict_, conclusion_details_, warnings_, first_hours_, first_interval_,
                      second_hours_, second_interval_, agreement_, conditional_, newton_}) {
        results->addWidget(l);
    }
    plot_ = new NomogramPlot;
    results->addWidget(plot_, 1);
    signs_result_ = result_label("signs_result", QStringLiteral("Sinais no local"));
    results->addWidget(signs_result_);
    signs_chart_ = new signs::SignsChartView;
    results->addWidget(signs_chart_);
    return resultBox;
}

// The fields take the model's state; each widget's signals are held while it does, so that
// nothing shown is taken for an edit.
void NomogramWindow::show_fields() {
    using casemodel::MomentField;
    const casemodel::CaseModel& m = model_;
    for (const FieldSpec& f : field_specs()) {
        QLineEdit* e = fields_[static_cast<std::size_t>(f.id)];
        const QString text = qs(m.number(f.id).text);
        // Unchanged text is left alone: the cursor stays where the user is typing.
        if (e->text() != text) {
            const QSignalBlocker quiet(e);
            e->setText(text);
        }
        e->setEnabled(m.in_use(f.id));
    }
    for (auto [row, fields] : {std::pair{casemodel::RangeRow::Ambient, &ambient_},
                               std::pair{casemodel::RangeRow::Weight, &weight_},
                               std::pair{casemodel::RangeRow::Factor, &factor_}}) {
        const QSignalBlocker quiet(fields->is_range);
        fields->is_range->setChecked(m.range(row));
    }
    {
        const QSignalBlocker quiet(condition_);
        const int row = condition_->findData(qs(m.condition()));
        condition_->setCurrentIndex(m.condition().empty() || row < 0 ? 0 : row);
    }
    {
        const QSignalBlocker quiet(ground_);
        auto* items = qobject_cast<QStandardItemModel*>(ground_->model());
        for (int row = 0; row < ground_->count(); ++row) {
            const bool fits = m.ground_fits(ground_->itemData(row).toString().toStdString());
            if (items != nullptr) items->item(row)->setEnabled(fits);
            ground_->setItemData(
                row,
                fits ? QVariant()
                     : QVariant(QStringLiteral("Não serve para a condição escolhida na tabela 1")),
                Qt::ToolTipRole);
        }
        const int row = ground_->findData(
            qs(m.ground().empty() ? factor::kIndifferentGround : std::string_view(m.ground())));
        ground_->setCurrentIndex(std::max(row, 0));
    }
    {
        const QSignalBlocker quiet(adjust_);
        const std::string why = m.weight_adjustment_unavailable();
        adjust_->setChecked(m.adjust_to_weight() && why.empty());
        adjust_->setEnabled(why.empty());
        adjust_->setToolTip(qs(why));
        adjust_->setAccessibleDescription(qs(why));
    }
    for (std::size_t i = 0; i < casemodel::kMomentFieldCount; ++i) {
        const auto id = static_cast<MomentField>(i);
        tepidex::MomentField* e = moment_fields_[i];
        const casemodel::MomentState& state = m.moment(id);
        const QString text = qs(state.text);
        // The field shows a moment it reads in full once left ("12/5/24 9:30" as
        // "12/05/2024 09:30"): the same moment is left as shown, and the cursor where it is.
        const bool same = e->text() == text || (state.moment && e->moment() == state.moment);
        // Not held: the field's own state follows its text, and only the user's edits are
        // forwarded (momentEdited).
        if (!same) e->setText(text);
        e->setEnabled(m.moment_given(id));
    }
    for (auto [box, id] : {std::pair{second_on_, MomentField::SecondReading},
                           std::pair{alive_on_, MomentField::LastSeenAlive},
                           std::pair{found_on_, MomentField::FoundDead}}) {
        const QSignalBlocker quiet(box);
        box->setChecked(m.moment_given(id));
    }
    for (std::size_t i = 0; i < kContraindicationCount; ++i) {
        const QSignalBlocker quiet(checklist_[i]);
        checklist_[i]->setChecked(m.ticked()[i]);
    }
    {
        const QSignalBlocker quiet(signs_);
        if (signs_->findings() != m.signs()) signs_->set_findings(m.signs());
    }
    // An examination is taken at the rectal reading unless the examiner says otherwise. The
    // rows that follow it change their findings: not held, so that the model hears of it.
    if (const std::optional<Moment> first = m.moment(MomentField::FirstReading).moment) {
        signs_->set_default_moment(*first);
    }
    {
        const QSignalBlocker quiet(identification_);
        if (identification_->identification() != m.identification()) {
            identification_->set_identification(m.identification());
        }
    }
}

void NomogramWindow::show_model() {
    show_fields();
    show_field_errors();
    show_result();
    emit inputsChanged();
}

// Each field that cannot be read gets a red frame, and its message under it and in its
// accessible description; mended, it goes back to its rule.
void NomogramWindow::show_field_errors() {
    std::array<QString, kFieldCount> messages;
    for (const FieldSpec& f : field_specs()) {
        const std::size_t i = static_cast<std::size_t>(f.id);
        QLineEdit* e = fields_[i];
        const std::string error = model_.field_error(f.id);
        const bool wrong = !error.empty();
        e->setStyleSheet(wrong ? kErrorFrame : QString());
        e->setAccessibleDescription(wrong ? qs(error) : e->toolTip());
        if (wrong) {
            QString& m = messages[static_cast<std::size_t>(
                std::find(field_error_.begin(), field_error_.end(), field_error_[i]) -
                field_error_.begin())];
            if (!m.isEmpty()) m += QLatin1Char('\n');
            m += qs(error);
        }
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        QLabel* l = field_error_[i];
        if (std::find(field_error_.begin(), field_error_.end(), l) - field_error_.begin() !=
            std::ptrdiff_t(i)) {
            continue;  // the row was set with its first field
        }
        l->setText(messages[i]);
        l->setVisible(!messages[i].isEmpty());
    }
    // A moment's error as a number field's: on the field, and in the row under it.
    for (std::size_t i = 0; i < casemodel::kMomentFieldCount; ++i) {
        const auto id = static_cast<casemodel::MomentField>(i);
        const QString error = model_.moment_given(id) ? qs(model_.moment(id).error) : QString();
        tepidex::MomentField* e = moment_fields_[i];
        if (!error.isEmpty()) {
            e->setStyleSheet(kErrorFrame);
            e->setAccessibleDescription(error);
        }
        moment_error_[i]->setText(error);
        moment_error_[i]->setVisible(!error.isEmpty());
    }
}

void NomogramWindow::show_result() {
    const Result& r = model_.result();
    using Kind = Conclusion::Kind;
    const Conclusion& c = r.conclusion;
    verdict_->setText(qs(c.headline));
    std::vector<std::string> details = c.details;
    QString more;
    for (const std::string& d : details) {
        // The headline already says it when there is one reason.
        if (details.size() == 1 && c.kind != Kind::Interval) break;
        if (!more.isEmpty()) more += QLatin1Char('\n');
        more += QStringLiteral("• ") + qs(d);
    }
    conclusion_details_->setText(more);
    conclusion_details_->setVisible(!more.isEmpty());
    QPalette pal = verdict_->palette();
    pal.setColor(QPalette::WindowText, c.kind == Kind::Interval ? kVerdictColour : kWarningColour);
    verdict_->setPalette(pal);
    // What the method would say where it does not apply is only a reference: greyed.
    const bool reference = c.kind == Kind::NotApplicable;
    for (QLabel* l : {first_hours_, first_interval_, second_hours_, second_interval_, newton_}) {
        l->setEnabled(!reference);
    }
    // Beside the result, which they do not withhold: what cannot be as typed.
    QString warnings;
    for (const std::string& w : model_.warnings()) {
        if (!warnings.isEmpty()) warnings += QLatin1Char('\n');
        warnings += QStringLiteral("⚠ ") + qs(w);
    }
    warnings_->setText(warnings);
    warnings_->setVisible(!warnings.isEmpty());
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
                  r.readings_disagree ? kWarningColour : palette().color(QPalette::WindowText));
    agreement_->setPalette(warn);
    conditional_->setText(qs(r.conditional_text));
    conditional_->setVisible(!r.conditional_text.empty());
    // Newton's time of death is the only one left on screen where the method is ruled out:
    // said to be a reference, as the nomogram's own numbers are.
    newton_->setText(reference && r.newton
                         ? qs(kReferenceOnly) + QLatin1Char(' ') + qs(r.newton_text)
                         : qs(r.newton_text));
    factor_derivation_->setText(qs(r.factor_text));
    signs_result_->setVisible(r.signs.has_value());
    // With an input unread no combination is drawn: the panel keeps each finding's bound.
    signs_chart_->setVisible(r.signs.has_value() && r.computable);
    if (r.signs) {
        signs_result_->setText(QStringLiteral("Sinais no local: ") + qs(r.signs_text));
        signs_->set_result(*r.signs);
        if (r.computable) {
            signs_chart_->show_chart(
                signs::signs_chart(*r.signs_inputs, *r.signs, locale_.decimalPoint()));
        }
    }
    factor_derivation_->setVisible(!r.inputs.condition.empty());
    plot_->show_plot(r.plot, qs(r.plot_summary));
}

void NomogramWindow::bring_main_readings() {
    if (!main_readings_) return;
    const std::string said =
        model_.bring(main_readings_(), to_moment(QDateTime::currentDateTime()));
    // After the model has shown the readings: its change clears nothing said here.
    bridge_message_->setText(qs(said));
}

void NomogramWindow::show_help() {
    if (help_window_ == nullptr) {
        auto* dialog = new QDialog(this, Qt::Window);
        dialog->setObjectName(QStringLiteral("nomogram_help"));
        dialog->setWindowTitle(QStringLiteral("Ajuda — ") + window_title());
        auto* text = new QTextBrowser;
        text->setObjectName(QStringLiteral("help_text"));
        text->setAccessibleName(QStringLiteral("Ajuda do nomograma de Henssge"));
        text->setOpenExternalLinks(false);
        text->setHtml(help_html(separator_));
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

QString window_title() {
    return qs(kWindowTitle);
}

QSize opening_size(const QSize& available) {
    // Room for the fields and a plot wider than tall; at most nine tenths of the screen, so
    // that the title bar and the frame fit on it too.
    return QSize(1240, 700).boundedTo(available * 0.9);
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
