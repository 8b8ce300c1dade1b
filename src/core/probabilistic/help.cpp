// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/probabilistic.h"

namespace tepidex::probabilistic {

// The worked example is the published one (Biermann and Potente 2011), and the tests check
// that its figures are what conclude() gives.
std::string_view method_help() {
    return "Conclusão probabilística. A estimativa do nomograma é tratada como uma distribuição "
           "normal do tempo desde a morte: a média é a estimativa em horas e o desvio padrão é a "
           "variação permitida de Henssge dividida por 1,96 (os limites de 95 % de Henssge "
           "ficam a 1,96 desvio padrão da estimativa). Os demais achados cortam essa "
           "distribuição: o momento em que a pessoa foi vista com vida, o momento em que foi "
           "encontrada morta, cada sinal do método composto (\"pelo menos\" e \"no máximo\" "
           "tantas horas antes do seu próprio exame) e a própria leitura, pois a morte veio "
           "antes dela. A conclusão é o intervalo mais curto que contém 95 % da probabilidade "
           "que resta entre esses limites, com a fração da estimativa que os limites conservam. "
           "Com faixas de temperatura ambiente, peso ou fator, a conclusão é a união dos "
           "intervalos de todos os pontos das faixas; com duas leituras, a interseção dos "
           "intervalos de cada uma, e se não se encontram os achados se contradizem. Fonte: F. "
           "Biermann, S. Potente, Forensic Sci. Int. 210 (2011) 82–86; na prática, S. Potente, "
           "F. Biermann, Rechtsmedizin 31 (2021).\n"
           "A conclusão pode ir além do limite de 95 % do nomograma, e isso é o método, não um "
           "erro: quando um limite corta uma cauda da estimativa, os 95 % do que resta se "
           "estendem para o outro lado. Exemplo publicado: estimativa de 7,6 h ± 2,8 h (limites "
           "de 4,8 a 10,4 h), vista com vida 7 h antes da leitura; a conclusão é de 4,57 a "
           "7,00 h, e 4,57 h fica abaixo do limite inferior de 4,8 h.\n"
           "Há quem use o desvio padrão igual à variação permitida dividida por 2. Nos exemplos "
           "publicados, a divisão por 1,96 reproduz os valores citados com diferença menor que "
           "um minuto; a divisão por 2 daria 4,62 h em vez de 4,57 h no exemplo acima.\n"
           "Quando não há distribuição, fica a interseção rígida do método composto: com Q ≤ 0,2 "
           "o nomograma dá só um tempo mínimo; e quando os limites conservam menos de 5 % da "
           "estimativa, a estimativa e os achados quase não concordam, e M. Hubig, H. "
           "Muggenthaler, G. Mall, Forensic Sci. Int. 238 (2014) 53–58, desaconselham o método "
           "condicional: o programa avisa e conclui com a interseção.";
}

}  // namespace tepidex::probabilistic
