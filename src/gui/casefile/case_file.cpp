// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/case_file.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

#include <algorithm>
#include <cmath>

#include "tepidex/atomic_file.h"
#include "tepidex/factor.h"
#include "tepidex/main_scales.h"
#include "tepidex/moment_qt.h"
#include "tepidex/nomogram_fields.h"
#include "tepidex/qt_adaptor.h"
#include "tepidex/quoted_text.h"
#include "tepidex/strict_json.h"

namespace tepidex::casefile {
namespace {

using nomogram::Moment;

// The ids of the checklist's conditions, in the order of nomogram::contraindications().
QString exclusion_id(nomogram::Contraindication c) {
    using C = nomogram::Contraindication;
    // Each condition maps to a fixed id, and the same ids are written by to_json and required by
    // henssge_inputs as the keys of "exclusions", so changing one breaks the opening of cases
    // already saved with it.
    switch (c) {
        case C::PlaceOfDeathUncertain:
            return QStringLiteral("place_of_death_uncertain");
        case C::HeatOrColdSource:
            return QStringLiteral("heat_or_cold_source");
        case C::HypothermiaOrFever:
            return QStringLiteral("hypothermia_or_fever");
        case C::AmbientUnknown:
            return QStringLiteral("ambient_unknown");
        case C::CoolingChanged:
            return QStringLiteral("cooling_changed");
        case C::FactorUnjudgeable:
            return QStringLiteral("factor_unjudgeable");
    }
    // Reached only when `c` holds a value none of the cases names; the empty id then matches no
    // key the reader asks for.
    return {};
}

// The nomogram window's fields, as the window takes them (one definition, in
// nomogram_fields.h). A value with more decimals than its field keeps is refused, not rounded.
using nomogram::Field;
using tepidex::kFirstYear;
using tepidex::kLastYear;

// "2025-03-13T06:00": the wall-clock minute, no zone.
QString moment_json(Moment m) {
    // Example: the moment of 13 March 2025 at 06:00 gives "2025-03-13T06:00". Reader::moment
    // accepts exactly this spelling and nothing else, so the two must change together.
    return to_qdate(m).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
           to_qtime(m).toString(QStringLiteral("HH:mm"));
}

// Written as {"from": lo, "to": hi}; Reader::range reads the same two keys back and checks each
// against the field's own limits.
QJsonObject range_json(henssge::Range r) {
    return {{QStringLiteral("from"), r.lo}, {QStringLiteral("to"), r.hi}};
}
// The object Reader::reading expects: "when" as a moment string and "rectal_c" as a number.
QJsonObject reading_json(const nomogram::Reading& r) {
    return {{QStringLiteral("when"), moment_json(r.when)}, {QStringLiteral("rectal_c"), r.rectal}};
}
template <typename T, typename F>
QJsonValue optional_json(const std::optional<T>& v, F f) {
    // An absent value is written as JSON null, which Reader::optional turns back into an empty
    // optional.
    return v ? QJsonValue(f(*v)) : QJsonValue(QJsonValue::Null);
}

// Thrown inside from_json only: the first problem found ends the reading.
struct Refusal {
    // The dotted path of the field and the reason, both already in the user's words;
    // Problem::message builds the sentence shown.
    Problem problem;
};
[[noreturn]] void refuse(const QString& field, const QString& reason) {
    // Caught only by the try block in from_json, which turns it into the Loaded result; a call to
    // refuse outside that block would escape.
    throw Refusal{{field, reason}};
}

// Characters a text field of the window would not give back as written: the notes' box
// keeps paragraphs as LF and no-break spaces as spaces, so a case holding these would
// change on opening and on the next save.
constexpr char16_t kNotKeptInNotes[] = {u'\r',     u'\u2028', u'\u2029',
                                        u'\u00A0', u'\uFDD0', u'\uFDD1'};

// A case is opened before any window shows it, and its reader has no locale: its messages
// write numbers as Brazilian Portuguese does.
constexpr std::string_view kMessageSeparator = ",";

// What the field takes, in the words of the window's own messages.
QString field_accepts(Field id) {
    // The fixed comma separator, so the accepted range reads the same whatever the user's locale.
    return qs(nomogram::field_accepts(id, kMessageSeparator));
}

class Reader {
public:
    // The object at `path`, with exactly `keys`.
    static QJsonObject object(const QJsonValue& v, const QString& path, const QStringList& keys) {
        // A value of any other JSON type is refused before its keys are looked at.
        if (!v.isObject()) refuse(path, QStringLiteral("deveria ser um objeto JSON ({…})"));
        const QJsonObject o = v.toObject();
        // Missing keys are checked first, in the order of `keys`, so the first missing one in that
        // list is the one reported.
        for (const QString& k : keys) {
            if (!o.contains(k)) refuse(join(path, k), QStringLiteral("falta no arquivo"));
        }
        // Then any key not in the list; the key comes from the file, so it is shown through
        // shown_literally.
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!keys.contains(it.key())) {
                refuse(join(path, shown_literally(it.key())), QStringLiteral("campo desconhecido"));
            }
        }
        return o;
    }
    static QString join(const QString& path, const QString& key) {
        // An empty path gives the bare key, as for the root's "version"; otherwise "henssge" and
        // "ambient_c" give "henssge.ambient_c".
        return path.isEmpty() ? key : path + QLatin1Char('.') + key;
    }
    static QString join(const QString& path, const char* key) {
        return join(path, QString::fromLatin1(key));
    }

    static double number(const QJsonObject& o, const QString& path, const char* key, Field id) {
        // The field's spec gives the lowest and highest value it takes and how many decimals it
        // keeps, the same limits the window uses.
        const nomogram::FieldSpec& f = nomogram::field_spec(id);
        const QString field = join(path, key);
        const QJsonValue v = o.value(QLatin1String(key));
        // Strings, booleans, null and objects are all refused here, before any range is tried.
        if (!v.isDouble()) refuse(field, QStringLiteral("deveria ser um número"));
        const double d = v.toDouble();
        // Written as a negation so that any value not inside the closed interval, NaN included, is
        // refused.
        if (!(d >= f.low && d <= f.high)) {
            refuse(field, QStringLiteral("%1 está fora do intervalo: o campo aceita %2")
                              .arg(number_as_quoted(d), field_accepts(id)));
        }
        // Printing with the field's decimals and parsing back changes any value that has more.
        // Example with one decimal: 36.27 prints as "36.3", which differs, so it is refused; 36.3
        // prints as "36.3" and is kept.
        if (QString::number(d, 'f', f.decimals).toDouble() != d) {
            refuse(field, QStringLiteral("%1 tem casas decimais demais: o campo aceita %2")
                              .arg(number_as_quoted(d), field_accepts(id)));
        }
        return d;
    }

    static std::int16_t whole(const QJsonObject& o, const QString& path, const char* key,
                              scales::Ends scale) {
        // The ends come from the main window's scale for this reading, not from a field spec.
        const int low = scale.lowest(), high = scale.highest();
        const QString field = join(path, key);
        const QJsonValue v = o.value(QLatin1String(key));
        // Non-numbers and numbers with a fraction, such as 12.5, are refused together before the
        // range is checked.
        if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble())) {
            refuse(field, QStringLiteral("deveria ser um número inteiro"));
        }
        const double d = v.toDouble();
        // Both ends are inclusive; a value failing this test never reaches the narrowing cast
        // below.
        if (!(d >= low && d <= high)) {
            refuse(field, QStringLiteral("%1 está fora do intervalo de %2 a %3")
                              .arg(number_as_quoted(d))
                              .arg(low)
                              .arg(high));
        }
        // At this point `d` is whole and lies between the scale's ends.
        return static_cast<std::int16_t>(d);
    }

    static henssge::Range range(const QJsonObject& o, const QString& path, const char* key,
                                Field f) {
        // The object's own path becomes the prefix, so a bad "from" is reported as, for example,
        // "henssge.weight_kg.from".
        const QString here = join(path, key);
        const QJsonObject r = object(o.value(QLatin1String(key)), here, {"from", "to"});
        // Both ends are checked against the same field spec, the one passed in for the range.
        return {number(r, here, "from", f), number(r, here, "to", f)};
    }

    static Moment moment(const QJsonValue& v, const QString& field) {
        // For a non-string this gives an empty text, but the type check that follows refuses it
        // first.
        const QString s = v.toString();
        if (!v.isString()) refuse(field, QStringLiteral("deveria ser uma data e hora em texto"));
        // The date is taken from the first ten characters and the time from the twelfth on; the
        // check below rules out anything longer, shorter or spelt differently.
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime t = QTime::fromString(s.mid(11), QStringLiteral("HH:mm"));
        // Read back exactly: no seconds, no zone, no other spelling of the same moment.
        if (s.size() != 16 || s[10] != QLatin1Char('T') || !d.isValid() || !t.isValid() ||
            d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                    t.toString(QStringLiteral("HH:mm")) !=
                s) {
            // Example: "2025-03-13 06:00" fails on the separator, and "2025-03-13T06:00:30" fails
            // on its length of 19; only a text that formats back to itself passes.
            refuse(field, QStringLiteral("\"%1\" não é uma data e hora no formato "
                                         "AAAA-MM-DDTHH:MM")
                              .arg(shown_literally(s)));
        }
        // A well-formed date is still refused outside the years the program works with, inclusive
        // at both ends.
        if (d.year() < kFirstYear || d.year() > kLastYear) {
            refuse(field, QStringLiteral("o ano %1 está fora do intervalo de %2 a %3")
                              .arg(d.year())
                              .arg(kFirstYear)
                              .arg(kLastYear));
        }
        return to_moment(d, t);
    }

    static nomogram::Reading reading(const QJsonValue& v, const QString& path) {
        // Used for both the first and the second reading; in both, the temperature is checked
        // against the first rectal reading's field.
        const QJsonObject o = object(v, path, {"when", "rectal_c"});
        return {moment(o.value(QLatin1String("when")), join(path, "when")),
                number(o, path, "rectal_c", Field::FirstRectal)};
    }

    // Takes the same reader functions used for required values, so an optional value, when
    // present, obeys the same rules.
    template <typename T, typename F>
    static std::optional<T> optional(const QJsonObject& o, const QString& path, const char* key,
                                     F read) {
        const QJsonValue v = o.value(QLatin1String(key));
        // Only JSON null means absent; the key itself must be there, because the enclosing
        // Reader::object call already required it.
        if (v.isNull()) return std::nullopt;
        return read(v, join(path, key));
    }
};

// Findings are written in the order the vector holds them, each with its criterion id, its result
// and when it was examined.
QJsonArray signs_json(const std::vector<compound::Finding>& signs) {
    QJsonArray out;
    for (const compound::Finding& f : signs) {
        out.append(QJsonObject{{QStringLiteral("criterion"), QString::fromStdString(f.criterion)},
                               {QStringLiteral("result"), QString::fromStdString(f.outcome)},
                               {QStringLiteral("examined"), moment_json(f.examined)}});
    }
    return out;
}

// Each finding names a criterion of the compound method's table and one of its results; one
// finding per criterion, as the window holds them.
std::vector<compound::Finding> signs(const QJsonValue& v, const QString& path) {
    // Anything but a list is refused; an empty list gives no findings.
    if (!v.isArray()) refuse(path, QStringLiteral("deveria ser uma lista"));
    std::vector<compound::Finding> out;
    const QJsonArray list = v.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Each element's path carries its index, as in "henssge.signs[2]", so a refusal points at
        // the finding.
        const QString here = path + QStringLiteral("[%1]").arg(i);
        const QJsonObject o = Reader::object(list[i], here, {"criterion", "result", "examined"});
        const QJsonValue id = o.value(QLatin1String("criterion"));
        // A non-string criterion is treated like an unknown one and gives the same refusal.
        const compound::Criterion* c =
            id.isString() ? compound::find_criterion(id.toString().toStdString()) : nullptr;
        if (c == nullptr) {
            refuse(Reader::join(here, "criterion"),
                   QStringLiteral("não é um critério do método composto"));
        }
        // Each criterion is compared with the findings accepted so far, so a second finding for
        // the same criterion is refused.
        for (const compound::Finding& f : out) {
            if (f.criterion == c->id) {
                refuse(Reader::join(here, "criterion"), QStringLiteral("aparece duas vezes"));
            }
        }
        const QJsonValue result = o.value(QLatin1String("result"));
        // The result must be one of this criterion's own outcomes; a result belonging to another
        // criterion is refused.
        if (!result.isString() ||
            compound::find_outcome(*c, result.toString().toStdString()) == nullptr) {
            refuse(Reader::join(here, "result"),
                   QStringLiteral("não é um resultado desse critério"));
        }
        // The criterion id is taken from the table entry, the result from the file after it was
        // matched.
        out.push_back(
            {std::string(c->id), result.toString().toStdString(),
             Reader::moment(o.value(QLatin1String("examined")), Reader::join(here, "examined"))});
    }
    return out;
}

// Version 2 adds how the factor was built (the ground, the weight adjustment) and the signs
// at the scene; a version 1 case opens without them.
nomogram::Inputs henssge_inputs(const QJsonValue& v, int version) {
    // Every refusal below is reported under "henssge." followed by the field's key.
    const QString path = QStringLiteral("henssge");
    QStringList keys{"first_reading", "ambient_c", "weight_kg",      "factor",
                     "condition",     "t0_c",      "second_reading", "last_seen_alive",
                     "found_dead",    "exclusions"};
    // A version 1 file holding any of these keys is refused as having an unknown field, and a
    // version 2 file must have all three.
    if (version >= 2)
        keys << "ground"
             << "adjust_to_weight"
             << "signs";
    const QJsonObject o = Reader::object(v, path, keys);
    // What a version 1 file lacks keeps the value a default Inputs has.
    nomogram::Inputs in;
    in.first = Reader::reading(o.value(QLatin1String("first_reading")),
                               Reader::join(path, "first_reading"));
    in.ambient = Reader::range(o, path, "ambient_c", Field::AmbientLo);
    in.weight = Reader::range(o, path, "weight_kg", Field::WeightLo);
    in.factor = Reader::range(o, path, "factor", Field::FactorLo);
    const QJsonValue condition = o.value(QLatin1String("condition"));
    if (!condition.isNull()) {
        const QString field = Reader::join(path, "condition");
        if (!condition.isString()) refuse(field, QStringLiteral("deveria ser texto ou null"));
        const auto table = factor::conditions();
        // The condition is looked up by id in the factor table; null means no condition and leaves
        // the default.
        const auto c = std::find_if(table.begin(), table.end(), [&](const auto& row) {
            return qs(row.id) == condition.toString();
        });
        if (c == table.end()) {
            refuse(field, QStringLiteral("\"%1\" não é uma condição da tabela de Henssge")
                              .arg(shown_literally(condition.toString())));
        }
        // The id stored is the table's own.
        in.condition = std::string(c->id);
    }
    in.t0 = Reader::number(o, path, "t0_c", Field::T0);
    in.second = Reader::optional<nomogram::Reading>(o, path, "second_reading", Reader::reading);
    in.last_seen_alive = Reader::optional<Moment>(o, path, "last_seen_alive", Reader::moment);
    in.found_dead = Reader::optional<Moment>(o, path, "found_dead", Reader::moment);

    const QString here = Reader::join(path, "exclusions");
    const QJsonValue ex = o.value(QLatin1String("exclusions"));
    QStringList ids;
    // The ids are built in contraindications() order, the same order to_json uses, so ids[i] and
    // ticked[i] name the same condition.
    for (const auto& c : nomogram::contraindications()) ids << exclusion_id(c.id);
    const QJsonObject exclusions = Reader::object(ex, here, ids);
    for (std::size_t i = 0; i < nomogram::kContraindicationCount; ++i) {
        // Every key is known to be present, since the object call above required exactly these.
        const QJsonValue b = exclusions.value(ids[qsizetype(i)]);
        if (!b.isBool()) {
            refuse(Reader::join(here, ids[qsizetype(i)]),
                   QStringLiteral("deveria ser true ou false"));
        }
        in.ticked[i] = b.toBool();
    }
    if (version >= 2) {
        const QJsonValue ground = o.value(QLatin1String("ground"));
        if (!ground.isNull()) {
            const QString field = Reader::join(path, "ground");
            if (!ground.isString()) refuse(field, QStringLiteral("deveria ser texto ou null"));
            // An unknown ground id is refused; a known one is checked against the indifferent
            // ground next.
            const factor::GroundRule* g = factor::find_ground_rule(ground.toString().toStdString());
            if (g == nullptr) {
                refuse(field, QStringLiteral("\"%1\" não é uma superfície da tabela de Henssge")
                                  .arg(shown_literally(ground.toString())));
            }
            // The indifferent ground is held as an empty id, the same as null, so a file naming it
            // is saved again with "ground": null.
            if (g->id != factor::kIndifferentGround) in.ground = std::string(g->id);
        }
        const QJsonValue adjust = o.value(QLatin1String("adjust_to_weight"));
        if (!adjust.isBool()) {
            refuse(Reader::join(path, "adjust_to_weight"),
                   QStringLiteral("deveria ser true ou false"));
        }
        // Required to be a real boolean: 0, 1 or a string are refused.
        in.adjust_to_weight = adjust.toBool();
        in.signs = signs(o.value(QLatin1String("signs")), Reader::join(path, "signs"));
    }
    return in;
}

// The identification's fields, with the longest text each may hold.
struct TextField {
    // The JSON key of the field.
    const char* key;
    // The member of Identification the text is read into and written from.
    std::string nomogram::Identification::*member;
    // The most characters the text may have, counted as QString counts them.
    int longest;
};
// One table drives both the writer and the reader, so the keys and their order stay the same in
// both.
constexpr TextField kIdentificationFields[] = {
    {"case_number", &nomogram::Identification::case_number, nomogram::kMaxIdentificationLine},
    {"record", &nomogram::Identification::record, nomogram::kMaxIdentificationLine},
    {"examiners", &nomogram::Identification::examiners, nomogram::kMaxIdentificationLine},
    {"place", &nomogram::Identification::place, nomogram::kMaxIdentificationLine},
    {"notes", &nomogram::Identification::notes, nomogram::kMaxIdentificationNotes},
};

// Each field is written as a plain string under its key, whatever its content.
QJsonObject identification_json(const nomogram::Identification& id) {
    QJsonObject o;
    for (const TextField& f : kIdentificationFields) {
        o.insert(QLatin1String(f.key), QString::fromStdString(id.*f.member));
    }
    return o;
}

// All five keys are required; a refusal is reported as, for example, "case.place".
nomogram::Identification identification(const QJsonValue& v) {
    const QString path = QStringLiteral("case");
    QStringList keys;
    for (const TextField& f : kIdentificationFields) keys << QLatin1String(f.key);
    const QJsonObject o = Reader::object(v, path, keys);
    nomogram::Identification id;
    for (const TextField& f : kIdentificationFields) {
        const QJsonValue text = o.value(QLatin1String(f.key));
        const QString field = Reader::join(path, f.key);
        if (!text.isString()) refuse(field, QStringLiteral("deveria ser texto"));
        // Only the notes are checked for these characters; the single-line fields are not.
        if (f.member == &nomogram::Identification::notes) {
            for (const char16_t c : kNotKeptInNotes) {
                if (text.toString().contains(QChar(c))) {
                    refuse(field, QStringLiteral("tem o caractere %1, que a caixa de observações "
                                                 "não guarda como está: o texto mudaria ao "
                                                 "abrir o caso")
                                      .arg(shown_literally(QString(QChar(c)))));
                }
            }
        }
        // QString::size counts UTF-16 units, so a character outside the Basic Multilingual Plane
        // counts as two toward the limit.
        if (text.toString().size() > f.longest) {
            refuse(field, QStringLiteral("tem %1 caracteres, mais que os %2 que o campo aceita")
                              .arg(text.toString().size())
                              .arg(f.longest));
        }
        // Stored as UTF-8 in the std::string member.
        id.*f.member = text.toString().toStdString();
    }
    return id;
}

// Each of the six values is checked against its own scale first, then against the others.
MainReadings main_inputs(const QJsonValue& v) {
    const QString path = QStringLiteral("main_window");
    const QJsonObject o = Reader::object(v, path,
                                         {"site", "ambient_tenths", "first_tenths", "second_tenths",
                                          "first_minute", "second_minute"});
    MainReadings in;
    // A missing or non-string site gives an empty text and falls to the refusal below.
    const QString site = o.value(QLatin1String("site")).toString();
    if (site == QLatin1String("rectal")) {
        // The site is held as its scale constant, which is also compared below as T0 in tenths of
        // a degree.
        in.site = scales::kRectal;
    } else if (site == QLatin1String("axillary")) {
        in.site = scales::kAxillary;
    } else {
        refuse(Reader::join(path, "site"),
               QStringLiteral("deveria ser \"rectal\" ou \"axillary\""));
    }
    // The scales' own ends; the order between them is checked below.
    in.ambient = Reader::whole(o, path, "ambient_tenths", scales::kAmbient);
    // All values are whole tenths of a degree, or whole minutes for the two minute fields.
    in.first = Reader::whole(o, path, "first_tenths", scales::kFirstReading);
    in.second = Reader::whole(o, path, "second_tenths", scales::kSecondReading);
    in.minute1 = Reader::whole(o, path, "first_minute", scales::kFirstMinute);
    in.minute2 = Reader::whole(o, path, "second_minute", scales::kSecondMinute);
    // Example: ambient 200, second 300 and first 350 pass; a second reading of 350 or more, or of
    // 200 or less, is refused here.
    if (!(in.ambient < in.second && in.second < in.first)) {
        refuse(Reader::join(path, "second_tenths"),
               QStringLiteral("a janela principal pede ambiente < 2ª leitura < 1ª leitura"));
    }
    // The first reading must be below the T0 that the chosen site stands for.
    if (!(in.first < in.site)) {
        refuse(Reader::join(path, "first_tenths"),
               QStringLiteral("a 1ª leitura deve ficar abaixo de T0 (%1 décimos de grau)")
                   .arg(in.site));
    }
    // Equal minutes are refused as well as reversed ones.
    if (!(in.minute1 < in.minute2)) {
        refuse(Reader::join(path, "second_minute"),
               QStringLiteral("a 2ª leitura deve vir depois da 1ª"));
    }
    // The readings' own rule, the final word: what the main window would move is not this case.
    if (!in.settable()) {
        // Reported for the whole object, as the fault lies in the values together rather than in
        // one field.
        refuse(path, QStringLiteral("a janela principal não aceita estes valores juntos"));
    }
    return in;
}

// What the strict reading found, as the user is told it.
Problem strict_problem(const JsonFault& f) {
    using Kind = JsonFault::Kind;
    // Turns each kind of fault from the strict scan into the field and reason shown to the user,
    // with the byte offset where the scan stopped.
    switch (f.kind) {
        case Kind::DuplicateKey:
            return {shown_literally(f.path),
                    QStringLiteral("aparece duas vezes no mesmo objeto (byte %1); não se sabe "
                                   "qual dos dois valores vale")
                        .arg(f.offset)};
        case Kind::Number:
            return {shown_literally(f.path),
                    QStringLiteral("\"%1\" (byte %2) não é um número escrito como o JSON "
                                   "escreve (como 0.5, 5, -1 ou 1e5)")
                        .arg(shown_literally(f.text))
                        .arg(f.offset)};
        case Kind::Utf8:
            // Bad UTF-8 has no field to name, so only the reason is shown.
            return {QString(),
                    QStringLiteral("o arquivo não é texto UTF-8 válido (byte %1)").arg(f.offset)};
        case Kind::LoneSurrogate:
            return {shown_literally(f.path),
                    QStringLiteral("o texto tem \"%1\" (byte %2), metade de um caractere sem a "
                                   "outra metade, que não pode ser lido como está")
                        .arg(shown_literally(f.text))
                        .arg(f.offset)};
        case Kind::LeadingBom:
            return {shown_literally(f.path),
                    QStringLiteral("o texto começa com \\uFEFF (byte %1), um caractere "
                                   "invisível que a leitura de JSON descartaria")
                        .arg(f.offset)};
        case Kind::TooDeep:
            return {QString(), QStringLiteral("o arquivo tem objetos e listas aninhados mais de "
                                              "%1 níveis; um caso tem quatro")
                                   .arg(kDeepestJson)};
        case Kind::Syntax:
            // Plain syntax faults fall through to the general message below.
            break;
    }
    return {
        QString(),
        QStringLiteral("o arquivo não é JSON válido, ou está incompleto (byte %1)").arg(f.offset)};
}

}  // namespace

QString number_as_quoted(double value) {
    // Up to twelve significant digits in Qt's shortest form: 36.25 is shown as "36.25" and 1e20 as
    // "1e+20".
    return QString::number(value, 'g', 12);
}

QString Problem::message() const {
    // With no field, as for faults in the file as a whole, the sentence names only the reason.
    if (field.isEmpty()) return QStringLiteral("O caso não foi aberto: %1.").arg(reason);
    return QStringLiteral("O caso não foi aberto: campo \"%1\": %2.").arg(field, reason);
}

QByteArray to_json(const Case& c) {
    const nomogram::Inputs& in = c.henssge;
    QJsonObject exclusions;
    // Every condition is written, ticked or not, keyed by its id in contraindications() order.
    for (std::size_t i = 0; i < nomogram::kContraindicationCount; ++i) {
        exclusions.insert(exclusion_id(nomogram::contraindications()[i].id), in.ticked[i]);
    }
    const QJsonObject henssge{
        {QStringLiteral("first_reading"), reading_json(in.first)},
        {QStringLiteral("ambient_c"), range_json(in.ambient)},
        {QStringLiteral("weight_kg"), range_json(in.weight)},
        {QStringLiteral("factor"), range_json(in.factor)},
        {QStringLiteral("condition"), in.condition.empty()
                                          ? QJsonValue(QJsonValue::Null)
                                          : QJsonValue(QString::fromStdString(in.condition))},
        {QStringLiteral("t0_c"), in.t0},
        {QStringLiteral("second_reading"), optional_json(in.second, reading_json)},
        {QStringLiteral("last_seen_alive"), optional_json(in.last_seen_alive, moment_json)},
        {QStringLiteral("found_dead"), optional_json(in.found_dead, moment_json)},
        {QStringLiteral("exclusions"), exclusions},
        {QStringLiteral("ground"), in.ground.empty()
                                       ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(QString::fromStdString(in.ground))},
        {QStringLiteral("adjust_to_weight"), in.adjust_to_weight},
        {QStringLiteral("signs"), signs_json(in.signs)},
    };
    const MainReadings& m = c.main;
    const QJsonObject main{
        {QStringLiteral("site"),
         m.site == scales::kAxillary ? QStringLiteral("axillary") : QStringLiteral("rectal")},
        {QStringLiteral("ambient_tenths"), m.ambient},
        {QStringLiteral("first_tenths"), m.first},
        {QStringLiteral("second_tenths"), m.second},
        {QStringLiteral("first_minute"), m.minute1},
        {QStringLiteral("second_minute"), m.minute2},
    };
    // QJsonObject keeps its keys sorted, and numbers are written in their shortest exact
    // form: the same case always gives the same bytes.
    const QJsonObject root{
        {QStringLiteral("format"), QString::fromLatin1(kFormatName)},
        {QStringLiteral("version"), kFormatVersion},
        {QStringLiteral("henssge"), henssge},
        {QStringLiteral("main_window"), main},
        {QStringLiteral("case"), identification_json(in.identification)},
    };
    // The root holds the version this build writes, so every saved case carries the version 2
    // keys.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Loaded from_json(const QByteArray& bytes) {
    // Checked before any parsing; load reads one byte more than kMaxBytes so that a larger file
    // reaches this test.
    if (bytes.size() > kMaxBytes) {
        return {std::nullopt,
                {QString(), QStringLiteral("o arquivo tem mais de %1 bytes; um caso tem bem menos")
                                .arg(kMaxBytes)}};
    }
    // QJsonDocument takes some of what is not JSON and reads it as something else (the last
    // of two equal keys, ".5", a lone surrogate as "?", bad UTF-8 as U+FFFD): that would open
    // another case than the one in the file. A strict scan of the bytes comes first; where it
    // finds plain bad syntax, QJsonDocument's own words say where and what.
    const std::optional<JsonFault> fault = strict_json_fault(bytes);
    // Faults other than syntax are reported at once; a syntax fault waits so that QJsonDocument's
    // own message can describe it.
    if (fault && fault->kind != JsonFault::Kind::Syntax)
        return {std::nullopt, strict_problem(*fault)};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // QJsonDocument refused the bytes: its offset and error text are what the user sees.
    if (error.error != QJsonParseError::NoError) {
        return {std::nullopt,
                {QString(),
                 QStringLiteral("o arquivo não é JSON válido, ou está incompleto (byte %1: %2)")
                     .arg(error.offset)
                     .arg(error.errorString())}};
    }
    // QJsonDocument accepted bytes the strict scan found bad, so the strict scan's message is
    // used.
    if (fault) return {std::nullopt, strict_problem(*fault)};
    try {
        // A top-level array or other value is not a case.
        if (!doc.isObject()) {
            refuse(QString(), QStringLiteral("não é um arquivo de caso do Tepidex"));
        }
        const QJsonObject root = doc.object();
        // A missing or non-string "format" reads as an empty text and is refused the same way as a
        // wrong one.
        if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName)) {
            refuse(QString(), QStringLiteral("não é um arquivo de caso do Tepidex (falta "
                                             "\"format\": \"%1\")")
                                  .arg(QLatin1String(kFormatName)));
        }
        const QJsonValue version = root.value(QLatin1String("version"));
        // Example: 2.5, "2", 0 and -1 are all refused here; 1 and 2 pass on to the next check.
        if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()) ||
            version.toDouble() < 1) {
            refuse(QStringLiteral("version"), QStringLiteral("deveria ser um número inteiro a "
                                                             "partir de 1"));
        }
        // A version newer than this build reads is refused rather than read with unknown keys.
        if (version.toDouble() > kFormatVersion) {
            refuse(QStringLiteral("version"),
                   QStringLiteral("é %1, de uma versão do Tepidex posterior a esta, que lê "
                                  "até a versão %2 do formato")
                       .arg(number_as_quoted(version.toDouble()))
                       .arg(kFormatVersion));
        }
        // Version 1 had no identification: such a case opens with none.
        const bool identified = version.toDouble() >= 2;
        // Only the refusals matter here; the returned object is not used.
        Reader::object(root, QString(),
                       identified
                           ? QStringList{"format", "version", "henssge", "main_window", "case"}
                           : QStringList{"format", "version", "henssge", "main_window"});
        Case c;
        // The parts are read in this order, henssge, case, main_window, so the first refusal found
        // in that order is the one reported.
        c.henssge = henssge_inputs(root.value(QLatin1String("henssge")), int(version.toDouble()));
        if (identified)
            c.henssge.identification = identification(root.value(QLatin1String("case")));
        c.main = main_inputs(root.value(QLatin1String("main_window")));
        // An empty Problem goes with a case that was read.
        return {c, {}};
    } catch (const Refusal& r) {
        // The first refusal thrown while reading ends the reading with no case.
        return {std::nullopt, r.problem};
    }
}

std::optional<QString> save(const QString& path, const Case& c) {
    // The bytes come from to_json, so saving the same case twice writes the same bytes.
    const QByteArray bytes = to_json(c);
    if (const std::optional<QString> why = atomicfile::write_atomically(
            path, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); })) {
        // The message names the path and gives the reason the atomic writer returned.
        return QStringLiteral("O caso não foi salvo: não foi possível gravar \"%1\" (%2).")
            .arg(shown_literally(path, 200), *why);
    }
    // No message means the file was written.
    return std::nullopt;
}

Loaded load(const QString& path) {
    // Looked at before opening: opening a FIFO for reading waits for a writer.
    const QFileInfo info(path);
    // A path that does not exist passes this test and is refused by the open below, with the
    // system's reason.
    if (info.exists() && !info.isFile()) {
        return {std::nullopt,
                {QString(), QStringLiteral("\"%1\" não é um arquivo comum (é uma pasta, um "
                                           "dispositivo ou um pipe)")
                                .arg(shown_literally(path, 200))}};
    }
    QFile file(path);
    // Opening failures return the path and Qt's error text without reading anything.
    if (!file.open(QIODevice::ReadOnly)) {
        return {std::nullopt,
                {QString(), QStringLiteral("não foi possível ler \"%1\" (%2)")
                                .arg(shown_literally(path, 200), file.errorString())}};
    }
    // One byte more than allowed tells a file too large without reading it all.
    return from_json(file.read(kMaxBytes + 1));
}

}  // namespace tepidex::casefile
