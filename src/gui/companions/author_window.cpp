// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"
#include "tepidex/companion_windows.h"
#include "tepidex/look.h"
#include "tepidex/resources.h"

#include <QPainter>
#include <QPushButton>

namespace tepidex::companions {

namespace {

const char8_t kCitation[] =
    u8"ALBRENO Estimativa do tempo de morte, através da análise do esfriamento corporal e sua "
    u8"importância pericial. ";

const char8_t kAbstract[] =
    u8"RESUMO: O autor estudou o comportamento da temperatura corporal após a morte, com o "
    u8"objetivo de oferecer aos peritos parâmetros para os casos em que é necessário "
    u8"estabelecer o tempo de morte. Foi acompanhada a temperatura corporal de 42 vítimas não "
    u8"identificadas de morte violenta, com hora do óbito conhecida, falecidas em serviço de "
    u8"pronto-socorro e em seguida removidas ao Departamento Médico-Legal. Acompanharam-se a "
    u8"temperatura do corpo e a do ambiente, sendo a temperatura corporal medida por via retal "
    u8"com termômetro de mercúrio. Os resultados obtidos foram submetidos a análise matemática "
    u8"e estatística.";

// The centred lines on the thesis, the author, the programming and the rights. The people,
// the town and its institutions are invented ("Vila Serena", "Exemplo"), plainly so, and
// each line fits inside its frame of the picture: the heading's second line inside the
// frame's narrower tab.
struct Line {
    const char* name;
    int left, top, width, height;
    const char8_t* text;
};
constexpr Line kLines[] = {
    {"Label10", 855, 1140, 7305, 495,
     u8"Dissertação de Mestrado em Medicina Legal, Faculdade de Medicina de Vila Serena, 1999\n"
     u8"Orientador: Prof. Dr. Caio Exemplo"},
    {"Label3", 405, 3795, 7995, 195,
     u8"Médico-legista do Departamento Médico-Legal de Vila Serena"},
    {"Label4", 405, 4035, 7995, 195,
     u8"Professor de Medicina Legal da Faculdade de Medicina de Vila Serena"},
    {"Label5", 405, 4275, 7995, 195,
     u8"Professor de Deontologia Médica da Faculdade de Medicina de Vila Serena"},
    {"Label6", 405, 4515, 7995, 195,
     u8"Mestre em Medicina, área de Medicina Legal, pela Universidade de Vila Serena"},
    {"Label7", 405, 4755, 7995, 195,
     u8"Doutorando em Medicina, área de Medicina Legal, pela Universidade de Vila Serena"},
    {"Label8", 495, 5445, 7995, 195, u8"Programação: Lia Exemplo - www.exemplo.example"},
    {"Label9", 270, 5640, 7995, 195, u8"Todos os direitos reservados ao autor."},
};

QString utf8(const char8_t* text) {
    return QString::fromUtf8(text);
}

}  // namespace

AuthorWindow::AuthorWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      background_(QPixmap::fromImage(resources::author_background())) {
    setObjectName(QStringLiteral("Form2"));
    setPalette(look::picture_palette());
    setWindowTitle(utf8(kCitation));
    setAttribute(Qt::WA_DeleteOnClose);  // the title-bar close destroys it
    setFixedSize(look::px(9105),
                 look::px(6870));  // fixed single border, no minimise or maximise box

    const QFont font = look::dialog_font(8.25, false);
    look::make_caption(this, "Label2", utf8(kCitation), look::twips(450, 180, 8385, 795),
                       Qt::AlignLeft, look::dialog_font(13.5, true), QColor(Qt::black));
    for (const Line& line : kLines) {
        look::make_caption(this, line.name, utf8(line.text),
                           look::twips(line.left, line.top, line.width, line.height),
                           Qt::AlignHCenter, font);
    }
    look::make_caption(this, "Label1", utf8(kAbstract), look::twips(315, 1920, 8520, 1695),
                       Qt::AlignLeft, font);

    command1_ = new QPushButton(QStringLiteral("Fechar"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setFont(look::dialog_font());
    command1_->setGeometry(look::twips(3915, 6255, 1230, 315));
    command1_->setAutoDefault(true);  // Enter presses it while it has the focus
    connect(command1_, &QPushButton::clicked, this, &AuthorWindow::Command1_Click);
    setFocusProxy(command1_);
}

void AuthorWindow::Command1_Click() {
    detail::hide_keeping_place(this);
}

void AuthorWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);  // natural size, from the top-left corner
}

}  // namespace tepidex::companions
