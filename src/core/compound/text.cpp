// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>
#include <string>
#include <vector>

#include "tepidex/compound.h"
#include "tepidex/text.h"

namespace tepidex::compound {

namespace {

// Which side of the result a source bounds: the finding's text says the hours of that side.
enum class Side { Lower, Upper };

std::string number(long long v) {
    return std::to_string(v);
}

// Builds a finding's description in the form criterion label, outcome label, then the hours that
// bound the given side, and ends with the examination moment. If the index is outside either
// findings or r.bounds, or if the criterion or outcome is not found, it falls back to "achado N",
// counted from 1. For example, index 2 gives "achado 3". The lower side uses not_later_than and
// the upper side uses at_least.
std::string finding_text(const Result& r, std::span<const Finding> findings, std::size_t i,
                         Side side, std::string_view sep) {
    // r.bounds is indexed in step with findings, so both sizes are checked before either is read.
    if (i >= findings.size() || i >= r.bounds.size()) return "achado " + number(i + 1);
    const Finding& f = findings[i];
    const Criterion* c = find_criterion(f.criterion);
    const Outcome* o = c ? find_outcome(*c, f.outcome) : nullptr;
    if (!c || !o) return "achado " + number(i + 1);
    const FindingBound& b = r.bounds[i];
    std::string hours;
    if (side == Side::Lower && b.not_later_than) {
        hours = "no máximo " + hours_text(*b.not_later_than, sep) + " h antes do exame de ";
    } else if (side == Side::Upper && b.at_least && *b.at_least > Minutes::zero()) {
        hours = "pelo menos " + hours_text(*b.at_least, sep) + " h antes do exame de ";
    } else {
        hours = "exame de ";
    }
    return std::string(c->label) + ": " + std::string(o->label) + ", " + hours +
           moment_text(f.examined);
}

// Names a source in the short form used inside parentheses after a moment. Only a Finding source
// depends on the side, through finding_text.
std::string source_text(const Result& r, std::span<const Finding> findings, const End& end,
                        Side side, std::string_view sep) {
    switch (end.source.kind) {
        case SourceKind::Nomogram:
            return "intervalo de 95 % do nomograma";
        case SourceKind::LastSeenAlive:
            return "visto com vida pela última vez";
        case SourceKind::FoundDead:
            return "encontrado morto";
        case SourceKind::Finding:
            return finding_text(r, findings, end.source.finding, side, sep);
    }
    return "";
}

// The same source as the subject of a sentence: "o intervalo de 95 % do nomograma põe …",
// a finding set off by commas.
std::string subject_text(const Result& r, std::span<const Finding> findings, const End& end,
                         Side side, std::string_view sep) {
    switch (end.source.kind) {
        case SourceKind::Nomogram:
            return "o intervalo de 95 % do nomograma";
        case SourceKind::LastSeenAlive:
            return "o horário em que foi visto com vida pela última vez";
        case SourceKind::FoundDead:
            return "o horário em que foi encontrado morto";
        case SourceKind::Finding:
            return finding_text(r, findings, end.source.finding, side, sep) + ",";
    }
    return "";
}

// Gives the table label when the criterion is known, and otherwise the criterion string as it was
// entered. It returns empty when the index is out of range. This lets error messages name an
// unknown criterion.
std::string label_of(std::span<const Finding> findings, std::size_t i) {
    if (i >= findings.size()) return "";
    const Criterion* c = find_criterion(findings[i].criterion);
    return c ? std::string(c->label) : findings[i].criterion;
}

// Works like label_of for the outcome. The raw outcome string is used when either the criterion or
// the outcome is not in the table.
std::string outcome_label(std::span<const Finding> findings, std::size_t i) {
    if (i >= findings.size()) return "";
    const Criterion* c = find_criterion(findings[i].criterion);
    const Outcome* o = c ? find_outcome(*c, findings[i].outcome) : nullptr;
    return o ? std::string(o->label) : findings[i].outcome;
}

// Turns an error status into one sentence, numbering findings from 1. A missing invalid_finding
// counts as index 0, so the message reads "Achado 1". Statuses without a message here give an
// empty string.
std::string invalid_text(const Result& r, std::span<const Finding> findings) {
    const std::size_t i = r.invalid_finding.value_or(0);
    const std::string which = "Achado " + number(i + 1) + ": ";
    switch (r.status) {
        case Status::UnknownCriterion:
            return which + "critério desconhecido \"" +
                   (i < findings.size() ? findings[i].criterion : "") + "\".";
        case Status::UnknownOutcome:
            return which + "\"" + (i < findings.size() ? findings[i].outcome : "") +
                   "\" não é resultado de " + label_of(findings, i) + ".";
        case Status::ConflictingOutcomes: {
            // The other finding is named first, both in the numbers and in the pair of outcomes.
            // For example, other_finding 0 and invalid_finding 3 give "Achados 1 e 4".
            const std::size_t o = r.other_finding.value_or(0);
            return "Achados " + number(o + 1) + " e " + number(i + 1) + ": " +
                   label_of(findings, i) + " com dois resultados no mesmo exame (" +
                   outcome_label(findings, o) + " e " + outcome_label(findings, i) + ").";
        }
        case Status::MomentOutOfRange: {
            const std::string years = " fora dos anos " + std::to_string(kFirstYear) + " a " +
                                      std::to_string(kLastYear) + ".";
            // When a finding's examination moment is flagged, that takes precedence over
            // invalid_moment.
            if (r.invalid_finding) return which + "horário do exame" + years;
            // Without invalid_moment, the default Nomogram falls into the default branch. That
            // branch blames a nomogram period, and a missing invalid_period gives "Trecho 1".
            switch (r.invalid_moment.value_or(SourceKind::Nomogram)) {
                case SourceKind::LastSeenAlive:
                    return "Horário em que foi visto com vida pela última vez" + years;
                case SourceKind::FoundDead:
                    return "Horário em que foi encontrado morto" + years;
                default:
                    return "Trecho " + number(r.invalid_period.value_or(0) + 1) +
                           " do intervalo do nomograma" + years;
            }
        }
        case Status::InvalidPeriod:
            return "Trecho " + number(r.invalid_period.value_or(0) + 1) +
                   " do intervalo do nomograma termina antes de começar.";
        default:
            return "";
    }
}

}  // namespace

// Tenths are exact when the minutes are a multiple of 6; otherwise hundredths, rounded half
// up (the table has no such hours; this only keeps the text short for any value).
std::string hours_text(Minutes m, std::string_view sep) {
    const long long total = m.count();
    // The magnitude is taken by unsigned subtraction, so even the most negative count avoids
    // signed overflow when negated.
    const unsigned long long minutes = total < 0 ? 0ULL - static_cast<unsigned long long>(total)
                                                 : static_cast<unsigned long long>(total);
    // The minus sign, not the hyphen: a report prints both, and only this one reads as minus.
    const std::string sign = total < 0 ? "−" : "";
    const unsigned long long whole = minutes / 60, rest = minutes % 60;
    if (rest == 0) return sign + std::to_string(whole);
    // Minutes that are a multiple of 6 are an exact tenth of an hour. For example, 90 minutes
    // gives whole 1 and rest 30, then 30 / 6 = 5, so the text is "1,5" with a comma separator.
    if (rest % 6 == 0)
        return sign + std::to_string(whole) + std::string(sep) + std::to_string(rest / 6);
    // Worked example: 125 minutes gives whole 2 and rest 5, and (500 + 30) / 60 = 8. That becomes
    // "08", so the text is "2,08".
    const unsigned long long hundredths = (rest * 100 + 30) / 60;  // 1 to 98
    std::string digits = std::to_string(hundredths);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    if (digits.back() == '0') digits.pop_back();
    return sign + std::to_string(whole) + std::string(sep) + digits;
}

// The checks run in this order: invalid, superseded, both ends, latest only, earliest only. A
// bound with latest set is read as having at_least, and one with earliest set as having
// not_later_than.
std::string bound_text(const FindingBound& b, std::string_view sep) {
    if (!b.valid) return "";
    if (b.superseded_by) return "substituído pelo grau mais forte do mesmo exame";
    if (b.latest && b.earliest) {
        return "de " + hours_text(*b.at_least, sep) + " a " + hours_text(*b.not_later_than, sep) +
               " h antes do exame → morte entre " + moment_text(*b.earliest) + " e " +
               moment_text(*b.latest);
    }
    // This must come before the general latest-only case, or the text would read "pelo menos 0 h".
    if (b.latest && *b.at_least == Minutes::zero()) {
        // "At least 0 h" is what the criterion means: death had come by the examination.
        return "a morte ocorreu antes do exame → morte até " + moment_text(*b.latest);
    }
    if (b.latest) {
        return "pelo menos " + hours_text(*b.at_least, sep) + " h antes do exame → morte até " +
               moment_text(*b.latest);
    }
    if (b.earliest) {
        return "no máximo " + hours_text(*b.not_later_than, sep) +
               " h antes do exame → morte a partir de " + moment_text(*b.earliest);
    }
    return "não limita o momento da morte";
}

// Contradiction and NoBound get their own text, and every status other than Ok is reported through
// invalid_text. The Ok case joins the periods with " ou ".
std::string interval_text(const Result& r, std::span<const Finding> findings,
                          std::string_view sep) {
    switch (r.status) {
        case Status::Contradiction:
            return contradiction_text(r, findings, sep);
        case Status::NoBound:
            return "Nada limita o momento da morte.";
        case Status::Ok:
            break;
        default:
            return invalid_text(r, findings);
    }
    // The sources go beside the first start and the last end: "Morte entre A (x) e B ou entre
    // C e D (y)."
    std::string out = "Morte ";
    for (std::size_t k = 0; k < r.periods.size(); ++k) {
        const Period& p = r.periods[k];
        const bool first = k == 0, last = k + 1 == r.periods.size();
        if (!first) out += " ou ";
        std::string start, end;
        if (p.earliest) {
            start = moment_text(*p.earliest);
            // Only the first period's start and the last period's end carry their source. The
            // inner ends are left bare.
            if (first && r.earliest) {
                start += " (" + source_text(r, findings, *r.earliest, Side::Lower, sep) + ")";
            }
        }
        if (p.latest) {
            end = moment_text(*p.latest);
            if (last && r.latest) {
                end += " (" + source_text(r, findings, *r.latest, Side::Upper, sep) + ")";
            }
        }
        if (p.earliest && p.latest) {
            out += "entre " + start + " e " + end;
        } else if (p.earliest) {
            out += "a partir de " + start;
        } else {
            out += "até " + end;
        }
    }
    // The ends between periods are the nomogram's: said once where an outer side is open, so
    // that "nada limita" does not read as if nothing were excluded.
    if (r.periods.size() > 1 && (!r.earliest || !r.latest))
        out += "; o intervalo de 95 % do nomograma exclui o tempo entre os trechos";
    // An open outer side is said explicitly rather than left out. Otherwise a sentence such as
    // "Morte a partir de A." would not say that the end is unbounded.
    if (!r.earliest) out += "; nada limita o início";
    if (!r.latest) out += "; nada limita o fim";
    return out + ".";
}

// Returns empty unless the status is Contradiction and the contradiction details are present. The
// lower and upper ends become subjects of the sentence, so a finding is followed by a comma.
std::string contradiction_text(const Result& r, std::span<const Finding> findings,
                               std::string_view sep) {
    if (r.status != Status::Contradiction || !r.contradiction) return "";
    const Contradiction& c = *r.contradiction;
    const std::string lower = subject_text(r, findings, c.lower, Side::Lower, sep);
    const std::string upper = subject_text(r, findings, c.upper, Side::Upper, sep);
    // In this case the two ends need not cross each other. Instead, the time they leave lies
    // between two nomogram periods, so the sentence names the gap rather than a crossing.
    if (c.in_nomogram_gap) {
        return "Contradição com o nomograma: " + lower + " põe a morte a partir de " +
               moment_text(c.lower.at) + " e " + upper + " a põe até " + moment_text(c.upper.at) +
               ", e esse tempo cai entre dois trechos do intervalo de 95 % do nomograma; não há "
               "intervalo.";
    }
    std::string out = "Contradição: " + lower + " põe a morte a partir de " +
                      moment_text(c.lower.at) + ", mas " + upper + " a põe até " +
                      moment_text(c.upper.at);
    // Every other input that crosses: setting the pair above aside would not end the
    // contradiction while any of these remains.
    std::vector<std::string> others;
    for (const End& e : c.other_lower) {
        others.push_back(source_text(r, findings, e, Side::Lower, sep) + ", morte a partir de " +
                         moment_text(e.at));
    }
    for (const End& e : c.other_upper) {
        others.push_back(source_text(r, findings, e, Side::Upper, sep) + ", morte até " +
                         moment_text(e.at));
    }
    if (!others.empty()) {
        // The count decides singular or plural. For example, one extra end gives "1 outro dado",
        // and three give "3 outros dados".
        out += "; também se cruzam " + number(static_cast<long long>(others.size())) +
               (others.size() == 1 ? " outro dado: " : " outros dados: ");
        for (std::size_t k = 0; k < others.size(); ++k) {
            out += (k == 0 ? "" : "; ") + others[k];
        }
    }
    return out + "; não há intervalo.";
}

}  // namespace tepidex::compound
