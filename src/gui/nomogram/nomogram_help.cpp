// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/nomogram_window.h"

#include "tepidex/compound.h"
#include "tepidex/factor.h"
#include "tepidex/nomogram_fields.h"
#include "tepidex/probabilistic.h"
#include "tepidex/qt_adaptor.h"

namespace tepidex::nomogram {
namespace {

// The core's prose goes into HTML: escaped, so that a "<" in a limit stays a "<".
QString html(std::string_view s) {
    return qs(s).toHtmlEscaped();
}

// A text of paragraphs, one a line, as HTML paragraphs.
QString paragraphs(std::string_view text) {
    QString out;
    for (const QString& p : qs(text).split(u'\n')) {
        out += QStringLiteral("<p>") + p.toHtmlEscaped() + QStringLiteral("</p>");
    }
    return out;
}

// Where each table of the corrective factor comes from, and every criterion's dispute or
// choice of value, from the libraries that hold them.
QString compound_notes() {
    QString out = QStringLiteral("<ul>");
    for (const compound::Criterion& c : compound::criteria()) {
        if (c.note.empty()) continue;
        out += QStringLiteral("<li><b>") + html(c.label) + QStringLiteral(":</b> ") + html(c.note) +
               QStringLiteral("</li>");
    }
    out += QStringLiteral("<li><b>Fator corretivo:</b> ") + html(factor::sources_line()) +
           QStringLiteral(".</li></ul>");
    return out;
}

}  // namespace

QString help_html(std::string_view sep) {
    // The method's limits come from its constants, with the user's separator.
    const QString switch_at = html(fixed_text(henssge::kAmbientSwitch, 0, sep) + " °C");
    const QString limits = html(limits_span_text(sep));
    const QString lowest_q = html(lowest_q_text(sep)), at_lowest_q = html(at_lowest_q_text(sep));
    const QString outside = html("Fora de " + field_range(Field::WeightLo, sep) + ", de " +
                                 field_range(Field::FactorLo, sep) + " de fator ou de " +
                                 field_range(Field::T0, sep) + " de T0");
    return QStringLiteral("<h2>") + html(kWindowTitle) + QStringLiteral("</h2>") +
           QStringLiteral(
               "<h3>O que é</h3>"
               "<p>O método estima o tempo decorrido desde a morte a partir de <b>uma</b> "
               "temperatura "
               "retal, da temperatura ambiente, do peso do corpo e de um fator corretivo para "
               "roupas, "
               "cobertas e o meio (ar parado ou em movimento, água). O resfriamento segue a curva "
               "de "
               "dupla exponencial de Marshall e Hoare, com a constante de resfriamento de Henssge, "
               "que depende do peso multiplicado pelo fator corretivo. Acima de %1 de ambiente "
               "vale a segunda forma do modelo.</p>"
               "<p>O resultado é o tempo estimado com os seus <b>limites de 95 %</b> (%2, "
               "conforme o quanto o corpo já esfriou e o fator usado), também dado como datas e "
               "horas da morte.</p>"
               "<h3>Como usar</h3>"
               "<ul>"
               "<li>Informe a data e a hora da leitura retal e as temperaturas. Temperatura "
               "ambiente, "
               "peso e fator corretivo aceitam uma faixa (\"faixa, até\") quando não se conhecem "
               "com "
               "exatidão; o resultado cobre então toda a faixa.</li>"
               "<li>O fator corretivo se monta em três passos, como nas tabelas de Henssge: a "
               "condição de roupas, cobertas e meio (tabela 1; algumas linhas são uma faixa), a "
               "superfície sob o corpo (tabela 2: soma-se ao fator do corpo vestido; para o corpo "
               "nu "
               "a tabela dá o próprio fator) e, se pedido, o ajuste ao peso (tabela 3, para "
               "fatores a "
               "partir de %8 e pesos de %9). Cada escolha numa tabela faz o campo do fator "
               "acompanhar as tabelas (e o peso, com o ajuste pedido); um fator digitado depois da "
               "última escolha fica como foi digitado, e a linha abaixo das escolhas diz que foi "
               "digitado e o que as tabelas dariam. Só se oferecem as superfícies que servem para "
               "a "
               "condição escolhida. O ajuste ao peso fica desligado, com o motivo, enquanto o "
               "fator "
               "não acompanha as tabelas. Quando as escolhas não dão um fator, nenhum é usado e o "
               "campo diz por quê. O fator usado é sempre o do campo.</li>"
               "<li>Na aba <b>Sinais no local</b> entram os achados do exame (livores, rigidez, "
               "excitabilidade mecânica e elétrica), cada um com o horário em que foi examinado: é "
               "o "
               "método composto de Henssge e Madea, que estreita o intervalo do nomograma.</li>"
               "<li>T0 é a temperatura retal no momento da morte: %10 salvo indicação em "
               "contrário.</li>"
               "<li>Os momentos em que a pessoa foi vista com vida pela última vez e em que foi "
               "encontrada morta estreitam a estimativa, como os sinais no local: a conclusão é a "
               "estimativa do nomograma cortada por todos esses limites (veja <b>Conclusão "
               "probabilística</b> abaixo); ao lado fica a interseção rígida do método composto, "
               "para que se vejam as duas e em que cada uma se apoia. Cada extremo da conclusão "
               "diz "
               "o que o fixou.</li>"
               "<li>Uma segunda leitura retal dá a sua própria estimativa. Os dois intervalos "
               "devem "
               "se sobrepor; se não se sobrepõem, as leituras não condizem com um resfriamento "
               "regular e o caso deve ser revisto.</li>"
               "<li>Com duas leituras que caibam nas escalas da janela principal, mostra-se "
               "também, "
               "só para comparação, a estimativa de Newton da janela principal, com a sua faixa de "
               "±30 %, que não é um intervalo de confiança.</li>"
               "</ul>"
               "<h3>Limites</h3>"
               "<p>Não use o método quando o local da morte for incerto, houver fonte de calor ou "
               "de "
               "frio junto ao corpo (sol, aquecedor, piso aquecido), houver suspeita de hipotermia "
               "ou de febre na morte, a temperatura ambiente média for desconhecida, as condições "
               "de "
               "resfriamento tiverem mudado muito, ou o fator corretivo não puder ser avaliado. "
               "Marque a condição na lista da janela: o resultado passa a \"não aplicável\".</p>"
               "<p>Quando o corpo está perto da temperatura ambiente (%3) o método só dá um "
               "tempo mínimo desde a morte: o que conclui é o limite inferior de 95 % em %4 (a "
               "estimativa ali menos %5 com fator 1, ou menos %6 com outro fator; a janela diz "
               "qual vale no caso), e a estimativa em %4 aparece só como valor pontual. %7 não há "
               "resultado.</p>"
               "<p>O resultado é uma estimativa estatística: deve ser confrontado com os demais "
               "achados (livores, rigidez, reações supravitais) e com as circunstâncias.</p>"
               "<h3>Conclusão probabilística</h3>")
               .arg(switch_at, limits, lowest_q, at_lowest_q,
                    html(lowest_band_limit_text(true, sep)),
                    html(lowest_band_limit_text(false, sep)), outside,
                    html(fixed_text(factor::kWeightTableFrom, 2, 1, sep)),
                    html(fixed_text(factor::kWeightTableLightest, 0, sep) + " a " +
                         fixed_text(factor::kWeightTableHeaviest, 0, sep) + " kg"))
               .arg(html(fixed_text(henssge::kDefaultT0, 1, sep) + " °C")) +
           paragraphs(probabilistic::method_help(sep)) +
           QStringLiteral(
               "<h3>Sinais no local (método composto)</h3>"
               "<p>") +
           html(compound::method_note()) + QStringLiteral("</p>") + compound_notes() +
           QStringLiteral(
               "<h3>Caso e relatório</h3>"
               "<p><b>Salvar caso</b> (Ctrl+S) grava num arquivo .tepidex.json todos os dados "
               "desta "
               "janela e as escalas da janela principal, no próprio arquivo do caso depois que ele "
               "tem um; <b>Salvar caso como…</b> (Ctrl+Shift+S) pede um nome, a partir da pasta do "
               "caso. <b>Abrir caso…</b> traz as duas janelas de volta a eles (um arquivo inválido "
               "não muda nada e a mensagem diz o campo e o motivo). <b>Relatório…</b> salva em PDF "
               "ou "
               "imprime o relatório do caso: dados, resultados, gráfico e uma nota sobre o método "
               "e "
               "as fontes; o SHA-256 que ele traz é o do arquivo do caso como está no disco, e com "
               "alterações não salvas o relatório oferece salvá-las antes (sem salvar, diz que o "
               "caso "
               "não foi salvo e não traz o SHA-256). Sair do programa com alterações não salvas "
               "pergunta antes: Salvar, Descartar ou Cancelar.</p>"
               "<h3>Fontes</h3>"
               "<ul>"
               "<li>Henssge C. Death time estimation in case work. I. The rectal temperature time "
               "of "
               "death nomogram. <i>Forensic Science International</i> 1988; 38: 209–236.</li>"
               "<li>Henssge C. Rectal temperature time of death nomogram: dependence of corrective "
               "factors on the body weight under stronger thermic insulation conditions. "
               "<i>Forensic "
               "Science International</i> 1992; 54: 51–66 (tabela 3 do fator corretivo).</li>"
               "<li>Henssge C, Madea B. Estimation of the time since death in the early "
               "post-mortem "
               "period. <i>Forensic Science International</i> 2004; 144: 167–175 (tabela 1: os "
               "critérios do método composto).</li>"
               "<li>Henssge C, Althaus L, Bolt J, Freislederer A, Haffner HT, Henssge CA, Hoppe B, "
               "Schneider V. Experiences with a compound method for estimating the time since "
               "death. "
               "<i>International Journal of Legal Medicine</i> 2000; 113: 320–331.</li>"
               "<li>Biermann F, Potente S. The deployment of conditional probability distributions "
               "for death time estimation. <i>Forensic Science International</i> 2011; 210: 82–86 "
               "(a conclusão probabilística).</li>"
               "<li>Potente S, Biermann F. <i>Rechtsmedizin</i> 2021; 31 (a conclusão "
               "probabilística "
               "na prática).</li>"
               "<li>Hubig M, Muggenthaler H, Mall G. <i>Forensic Science International</i> 2014; "
               "238: "
               "53–58 (quando a estimativa e os limites quase não concordam).</li>"
               "<li>Marshall TK, Hoare FE. Estimating the time of death. The rectal cooling after "
               "death and its mathematical expression. <i>Journal of Forensic Sciences</i> 1962; "
               "7: "
               "56–81.</li>"
               "</ul>");
}

}  // namespace tepidex::nomogram
