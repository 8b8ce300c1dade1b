// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>

#include "tepidex/compound.h"

namespace tepidex::compound {

namespace {

using namespace std::chrono_literals;

// Every hour in the table is a whole number of half hours, so minutes hold each exactly.
constexpr std::string_view kTable1 =
    "C. Henssge, B. Madea, Estimation of the time since death in the early post-mortem "
    "period, Forensic Sci. Int. 144 (2004) 167–175, tabela 1";

constexpr std::string_view kLividity = "Livores";
constexpr std::string_view kRigor = "Rigidez";
constexpr std::string_view kMechanical = "Excitabilidade mecânica";
constexpr std::string_view kElectrical = "Excitabilidade elétrica";
constexpr std::string_view kIris = "Excitabilidade química da íris";

// Re-establishment of rigor: C. Crostack, S. Sehner, T. Raupach, S. Anders,
// "Re-establishment of rigor mortis: evidence for a considerably longer post-mortem time
// span", Int. J. Legal Med. 131 (2017) 1039–1042, saw it in 52 % of 67 sudden deaths and up
// to 20 h post mortem. Henssge et al., Int. J. Legal Med. 113 (2000) 320–331, already had
// their one contradiction in 72 cases from this criterion (9.4 h against its 8 h).
constexpr std::string_view kRigorNote =
    "Limite contestado: Crostack et al. (Int. J. Legal Med. 131 (2017) 1039–1042) viram o "
    "restabelecimento da rigidez em cerca de metade de 67 mortes súbitas e até 20 h após a "
    "morte; o limite de 8 h da tabela pode ser curto demais.";

// The iris: K. Koehler, S. Sehner, M. Riemer, A. Gehl, T. Raupach, S. Anders, "Post-mortem
// chemical excitability of the iris should not be used for forensic death time diagnosis",
// Int. J. Legal Med. 132 (2018), no. 6, doi:10.1007/s00414-018-1846-0: with acetylcholine and
// tropicamide, positive, negative and paradoxical reactions at every time examined, in treated
// and untreated eyes alike. Atropine was not among their drugs; it is hidden with the others
// because the doubt is about the pupil's post-mortem behaviour, not one drug.
constexpr std::string_view kIrisNote =
    "Pouco confiável: Koehler et al. (Int. J. Legal Med., 2018), com acetilcolina e "
    "tropicamida, viram reações positivas, negativas e paradoxais em todos os tempos "
    "examinados, também no olho não tratado, e desaconselham a excitabilidade química da "
    "íris na estimativa. Oculto, salvo se o usuário o mostrar.";

// Grade II: the 2004 table prints 5–26 h; other reprints of the same data give 5–16 h. The
// program keeps 26, the wider value: it can only widen the interval, never narrow it wrongly.
// No reaction: the table gives no hours for it (a reaction may also fail for reasons of the
// examination itself), so it bounds nothing, and beside a grade of the same examination it is
// a second, different result, which combine() refuses.
constexpr std::string_view kEyebrowNote =
    "Vale o grau mais forte observado no exame. Para o grau II usa-se 5 a 26 h, como na "
    "tabela de Henssge e Madea (2004); outras reproduções dos mesmos dados dão 5 a 16 h. "
    "Fica o valor mais largo, que não estreita o intervalo sem motivo. \"Sem reação\" não "
    "limita o momento da morte: a tabela não dá horas para ela, e a falta de reação pode vir "
    "também do próprio exame (eletrodos, pele), não só do tempo decorrido. Registrada junto "
    "com um grau no mesmo exame, é um conflito de resultados.";

// A criterion with two results: `first` gives "at least a h", `second` "not later than b h".
constexpr std::array<Outcome, 2> two(std::string_view first_id, std::string_view first_label,
                                     Minutes a, std::string_view second_id,
                                     std::string_view second_label, Minutes b) {
    return {{{first_id, first_label, a, std::nullopt}, {second_id, second_label, std::nullopt, b}}};
}

constexpr auto kLividityBeginning = two("positive", "presentes", 0h, "negative", "ausentes", 3h);
constexpr auto kLividityConfluence =
    two("positive", "confluentes", 1h, "negative", "não confluentes", 4h);
constexpr auto kLividityThumb = two("negative", "não desaparecem completamente", 1h, "positive",
                                    "desaparecem completamente", 20h);
constexpr auto kLividityComplete = two("negative", "não se deslocam completamente", 2h, "positive",
                                       "deslocam-se completamente", 6h);
constexpr auto kLividityMaximum =
    two("positive", "máximos", 3h, "negative", "ainda não máximos", 16h);
constexpr auto kLividityIncomplete =
    two("negative", "não se deslocam", 4h, "positive", "deslocam-se em parte", 24h);
constexpr auto kRigorBeginning = two("positive", "presente", 30min, "negative", "ausente", 7h);
constexpr auto kRigorReestablishment =
    two("negative", "não se restabelece", 2h, "positive", "restabelece-se", 8h);
constexpr auto kRigorMaximum = two("positive", "máxima", 2h, "negative", "ainda não máxima", 20h);
constexpr auto kZsako = two("negative", "ausente", 0h, "positive", "presente", 150min);
constexpr auto kIdiomuscular = two("negative", "ausente", 90min, "positive", "presente", 13h);
constexpr auto kMouth = two("negative", "sem contração", 3h, "positive", "contração", 11h);
constexpr auto kAtropine = two("negative", "sem midríase", 3h, "positive", "midríase", 10h);
constexpr auto kTropicamide = two("negative", "sem midríase", 5h, "positive", "midríase", 30h);
constexpr auto kAcetylcholine = two("negative", "sem miose", 14h, "positive", "miose", 46h);

// Strongest first: at one examination the first of these recorded is the one that counts.
// 95 % limits of each grade; no reaction gives no bound, as the table gives none.
constexpr std::array<Outcome, 7> kEyebrowGrades{{
    {"grade_vi", "grau VI", 1h, 6h},
    {"grade_v", "grau V", 2h, 7h},
    {"grade_iv", "grau IV", 3h, 8h},
    {"grade_iii", "grau III", 210min, 13h},
    {"grade_ii", "grau II", 5h, 26h},  // 16 h in other reprints; see kEyebrowNote
    {"grade_i", "grau I", 5h, 22h},
    {"none", "sem reação", std::nullopt, std::nullopt},
}};

using enum Statistic;
constexpr std::array<Criterion, 16> kCriteria{{
    {"lividity_beginning",
     kLividity,
     "Início dos livores",
     kLividityBeginning,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"lividity_confluence",
     kLividity,
     "Confluência dos livores",
     kLividityConfluence,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"lividity_thumb_pressure",
     kLividity,
     "Livores à pressão do polegar",
     kLividityThumb,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"lividity_complete_shifting",
     kLividity,
     "Deslocamento completo dos livores",
     kLividityComplete,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"lividity_maximum",
     kLividity,
     "Intensidade máxima dos livores",
     kLividityMaximum,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"lividity_incomplete_shifting",
     kLividity,
     "Deslocamento incompleto dos livores",
     kLividityIncomplete,
     false,
     NotStated,
     kTable1,
     {},
     false},
    {"rigor_beginning",
     kRigor,
     "Início da rigidez",
     kRigorBeginning,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"rigor_reestablishment", kRigor, "Restabelecimento da rigidez após rompida",
     kRigorReestablishment, false, ObservedRange, kTable1, kRigorNote, false},
    {"rigor_maximum",
     kRigor,
     "Rigidez máxima",
     kRigorMaximum,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"mechanical_tendon_reaction",
     kMechanical,
     "Reação tendínea (fenômeno de Zsakó)",
     kZsako,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"mechanical_idiomuscular",
     kMechanical,
     "Contração idiomuscular",
     kIdiomuscular,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"electrical_mouth",
     kElectrical,
     "Excitabilidade elétrica no canto da boca",
     kMouth,
     false,
     ObservedRange,
     kTable1,
     {},
     false},
    {"electrical_eyebrow", kElectrical,
     "Excitabilidade elétrica na sobrancelha (músculo orbicular do olho)", kEyebrowGrades, true,
     Limits95, kTable1, kEyebrowNote, false},
    {"iris_atropine", kIris, "Íris: atropina", kAtropine, false, ObservedRange, kTable1, kIrisNote,
     true},
    {"iris_tropicamide", kIris, "Íris: tropicamida", kTropicamide, false, ObservedRange, kTable1,
     kIrisNote, true},
    {"iris_acetylcholine", kIris, "Íris: acetilcolina", kAcetylcholine, false, ObservedRange,
     kTable1, kIrisNote, true},
}};

// The series the combination was tried on: what the report cites beside the table.
constexpr std::string_view kCombinationSource =
    "C. Henssge et al., Experiences with a compound method for estimating the time since "
    "death. II. Integration of non-temperature-based methods, Int. J. Legal Med. 113 (2000) "
    "320–331";

constexpr std::string_view kMethodNote =
    "Método composto de Henssge: cada critério, examinado no seu próprio horário, dá um "
    "limite em horas após a morte. \"Pelo menos a h\" põe a morte até a horas antes do exame; "
    "\"no máximo b h\" põe a morte a partir de b horas antes do exame. O resultado é o que "
    "todos os limites, o intervalo de 95 % do nomograma e os horários em que a pessoa foi "
    "vista com vida e encontrada morta admitem juntos: o mais tardio dos inícios e o mais "
    "cedo dos fins. Se não sobra nenhum momento, os dados se contradizem e não há "
    "intervalo. Fontes: C. Henssge, B. Madea, Forensic Sci. Int. 144 (2004) 167–175; "
    "C. Henssge et al., Int. J. Legal Med. 113 (2000) 320–331.";

}  // namespace

std::string_view statistic_label(Statistic s) {
    switch (s) {
        case Statistic::ObservedRange:
            return "amplitude observada";
        case Statistic::Limits95:
            return "limites de 95 %";
        case Statistic::NotStated:
            return "não indicada";
    }
    return "";
}

std::span<const Criterion> criteria() {
    return kCriteria;
}

const Criterion* find_criterion(std::string_view id) {
    const auto it = std::find_if(kCriteria.begin(), kCriteria.end(),
                                 [&](const Criterion& c) { return c.id == id; });
    return it == kCriteria.end() ? nullptr : &*it;
}

const Outcome* find_outcome(const Criterion& criterion, std::string_view id) {
    const auto it = std::find_if(criterion.outcomes.begin(), criterion.outcomes.end(),
                                 [&](const Outcome& o) { return o.id == id; });
    return it == criterion.outcomes.end() ? nullptr : &*it;
}

std::string_view method_note() {
    return kMethodNote;
}

std::string_view combination_source() {
    return kCombinationSource;
}

}  // namespace tepidex::compound
