// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "tepidex/probabilistic.h"
#include "tepidex/text.h"

namespace tepidex::probabilistic {

// The worked example is the published one (Biermann and Potente 2011): 7.6 h ± 2.8 h, seen
// alive 7 h before the reading, which they conclude at 4.57 to 7.00 h. Its figures are worked
// out here by conclude() itself, so that the help can never state what the method does not
// give; the tests hold them to the published ones.
std::string method_help(std::string_view sep) {
    constexpr double kHours = 7.6, kPermissible = 2.8, kSeenAlive = 7.0;
    const auto n = [&](double v, int decimals) { return fixed_text(v, decimals, sep); };
    const Conclusion published = conclude(kHours, kPermissible, {0.0, kSeenAlive});
    const Conclusion halves =
        conclude(kHours, kPermissible * henssge::kLimitInSd / 2.0, {0.0, kSeenAlive});
    const std::string lo = n(published.intervals.front().lo, 2);
    const std::string hi = n(published.intervals.front().hi, 2);
    const std::string z = n(henssge::kLimitInSd, 2);
    const std::string coverage = n(kCoverage * 100.0, 0) + " %";
    const std::string lower_limit = n(kHours - kPermissible, 1);
    return "Conclusão probabilística. A estimativa do nomograma é tratada como uma distribuição "
           "normal do tempo desde a morte: a média é a estimativa em horas e o desvio padrão é a "
           "variação permitida de Henssge dividida por " +
           z + " (os limites de " + coverage + " de Henssge ficam a " + z +
           " desvio padrão da estimativa). Os demais achados "
           "cortam essa distribuição: o momento em que a pessoa foi vista com vida, o momento em "
           "que foi encontrada morta, cada sinal do método composto (\"pelo menos\" e \"no "
           "máximo\" tantas horas antes do seu próprio exame) e a própria leitura, pois a morte "
           "veio antes dela. A conclusão é o intervalo mais curto que contém " +
           coverage +
           " da probabilidade que resta entre esses limites, com a fração da estimativa que os "
           "limites conservam. Com faixas de temperatura ambiente, peso ou fator, a conclusão é "
           "a união dos intervalos de todos os pontos das faixas; com duas leituras, a "
           "interseção dos intervalos de cada uma, e se não se encontram os achados se "
           "contradizem. Fonte: F. Biermann, S. Potente, Forensic Sci. Int. 210 (2011) 82–86; "
           "na prática, S. Potente, F. Biermann, Rechtsmedizin 31 (2021).\n"
           "A conclusão pode ir além do limite de " +
           coverage +
           " do nomograma, e isso é o "
           "método, não um erro: quando um limite corta uma cauda da estimativa, os " +
           coverage +
           " do que resta se estendem para o outro lado. Exemplo publicado: "
           "estimativa de " +
           n(kHours, 1) + " h ± " + n(kPermissible, 1) + " h (limites de " + lower_limit + " a " +
           n(kHours + kPermissible, 1) + " h), vista com vida " + n(kSeenAlive, 0) +
           " h antes da leitura; a conclusão é de " + lo + " a " + hi + " h, e " + lo +
           " h fica abaixo do limite inferior de " + lower_limit +
           " h.\n"
           "Há quem use o desvio padrão igual à variação permitida dividida por 2. Nos exemplos "
           "publicados, a divisão por " +
           z +
           " reproduz os valores citados com diferença menor "
           "que um minuto; a divisão por 2 daria " +
           n(halves.intervals.front().lo, 2) + " h em vez de " + lo +
           " h no exemplo acima.\n"
           "Quando não há distribuição, fica a interseção rígida do método composto: com Q ≤ " +
           n(henssge::kLowestQ, 1) +
           " o nomograma dá só um tempo mínimo; e quando os limites "
           "conservam menos de " +
           n(kLeastKeptShare * 100.0, 0) +
           " % da estimativa, a "
           "estimativa e os achados quase não concordam, e M. Hubig, H. Muggenthaler, G. Mall, "
           "Forensic Sci. Int. 238 (2014) 53–58, desaconselham o método condicional: o programa "
           "avisa e conclui com a interseção.";
}

}  // namespace tepidex::probabilistic
