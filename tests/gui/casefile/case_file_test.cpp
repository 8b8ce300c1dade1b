// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <functional>

#include "fixtures/case_files.h"
#include "tepidex/nomogram_fields.h"
#include "tepidex/quoted_text.h"

#ifdef __linux__
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tepidex;
using namespace tepidex::casefile;

namespace {

Case sample() {
    using namespace std::chrono;
    Case c;
    c.henssge.first = {local_days{2025y / 3 / 13} + hours(6), 31.41};
    c.henssge.ambient = {18.5, 21.0};
    c.henssge.factor = {1.2, 1.2};
    c.henssge.condition = "dry_thin_2_3";
    c.henssge.found_dead = local_days{2025y / 3 / 13} + hours(5);
    c.henssge.ticked[2] = true;
    c.main = {377, 200, 300, 250, 360, 420};
    return c;
}

// Starts from to_json's bytes for the sample and re-serializes through QJsonDocument, so the
// result uses QJsonDocument's own indented layout rather than to_json's. It can only produce
// well-formed JSON, so damage that QJsonDocument could not hold (a key twice, a bad number) is
// made with `with` further down instead.
QByteArray edited(const std::function<void(QJsonObject&)>& edit) {
    QJsonObject root = QJsonDocument::fromJson(to_json(sample())).object();
    edit(root);
    return QJsonDocument(root).toJson();
}

// Sets root[a][b] (and [c] below it when given) to v.
std::function<void(QJsonObject&)> set(QString a, QString b, QJsonValue v, QString c = {}) {
    // The lambda captures the key names and the value by copy, so the returned function stays
    // usable after `set` returns and can be stored in the test tables.
    return [=](QJsonObject& root) {
        // QJsonObject is a value type, so operator[] followed by toObject() gives a copy. The
        // edited copy has to be written back at the end; without that the change would be lost.
        QJsonObject o = root[a].toObject();
        // With no third key the edit is two levels deep (root[a][b]). Otherwise it goes one level
        // further, as in set("henssge", "weight_kg", 250.1, "to").
        if (c.isEmpty()) {
            o[b] = v;
        } else {
            // The same copy-then-write-back order applies one level down: the inner object is
            // copied, changed, and stored into `o` before `o` is stored into root.
            QJsonObject inner = o[b].toObject();
            inner[c] = v;
            o[b] = inner;
        }
        root[a] = o;
    };
}

}  // namespace

// Each case must load, compare equal to what was written, and write byte-identical output again,
// so to_json must be deterministic for a given Case. The fixed seed makes a failing index
// reproducible, and `i` is printed to find it.
TEST(CaseFile, RandomCasesComeBackExactlyAndWriteTheSameBytes) {
    std::mt19937_64 rng(42);
    for (int i = 0; i < 3000; ++i) {
        const Case c = samples::random_case(rng);
        const QByteArray bytes = to_json(c);
        const Loaded back = from_json(bytes);
        ASSERT_TRUE(back.value) << i << ": " << back.problem.message().toStdString() << "\n"
                                << bytes.toStdString();
        ASSERT_TRUE(*back.value == c) << i << "\n" << bytes.toStdString();
        ASSERT_EQ(to_json(*back.value), bytes) << i;
    }
}

// A moment is a minute of the wall clock, whatever the computer's time zone makes of it: one
// that a local clock skips (São Paulo went from 00:00 to 01:00 on 4 November 2018) or runs
// twice (23:00 to 23:59 on 16 February 2019) reads back as written.
#ifndef _WIN32
TEST(CaseFile, MomentsAreWallClockMinutesInAnyTimeZone) {
    using namespace std::chrono;
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // tzset makes the C library re-read TZ. Without it, local-time conversions could keep using
    // the zone in force before qputenv.
    tzset();
    for (const Moment m : {Moment{local_days{2018y / 11 / 4} + minutes(30)},
                           Moment{local_days{2019y / 2 / 16} + hours(23) + minutes(30)}}) {
        Case c = sample();
        c.henssge.first.when = m;
        // An hour before each moment is also stored, so a second moment field is checked the same
        // way.
        c.henssge.last_seen_alive = m - hours(1);
        const Loaded back = from_json(to_json(c));
        ASSERT_TRUE(back.value) << back.problem.message().toStdString();
        EXPECT_EQ(back.value->henssge.first.when, m);
        EXPECT_EQ(back.value->henssge.last_seen_alive, c.henssge.last_seen_alive);
        // The written text must carry the minute as typed, not as converted to UTC. For the first
        // moment, time_since_epoch() % days(1) is 30 minutes. That is below one hour, so "T00:30"
        // is expected. For the second it is 23 h 30 min, so "T23:30" is expected.
        EXPECT_TRUE(to_json(c).contains(
            QByteArray("T") + (m.time_since_epoch() % days(1) < hours(1) ? "00:30" : "23:30")));
    }
    // Puts TZ back as it was so later tests in the same process see the original zone. This
    // restore is skipped if an ASSERT above returns early.
    if (zone.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zone);
    }
    tzset();
}
#endif

TEST(CaseFile, SavedFileOpensAsTheSameCaseAndSavesToTheSameBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("caso") + kSuffix);
    ASSERT_FALSE(save(path, sample()));
    const Loaded back = load(path);
    ASSERT_TRUE(back.value) << back.problem.message().toStdString();
    EXPECT_TRUE(*back.value == sample());
    // The first bytes are read and the file is closed before saving again over the same path. That
    // lets the second read be compared byte for byte.
    QFile first(path);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray bytes = first.readAll();
    first.close();
    ASSERT_FALSE(save(path, *back.value));
    QFile second(path);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), bytes);
    // Only the file itself: no temporary left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Each row is handed to from_json. The refusal must name the dotted field path (with [n] for array
// elements) and include part of the Portuguese reason. The "huge" row pads a valid file with
// whitespace beyond kMaxBytes, so it is refused for size even though it would otherwise parse.
TEST(CaseFile, BadFilesNameTheFieldAndWhy) {
    const QByteArray good = to_json(sample());
    const struct {
        const char* what;
        QByteArray bytes;
        QString field;   // empty: the file as a whole
        QString reason;  // a part of the reason
    } cases[] = {
        {"not JSON", "Tepidex 3.2\n", {}, "não é JSON válido"},
        {"empty", "", {}, "não é JSON válido"},
        {"truncated", good.left(good.size() / 2), {}, "incompleto"},
        {"an array", "[1, 2]", {}, "não é um arquivo de caso"},
        {"someone else's JSON", R"({"name": "x", "version": 1})", {}, "não é um arquivo de caso"},
        {"a later version", edited([](QJsonObject& r) { r["version"] = kFormatVersion + 1; }),
         "version", "posterior"},
        {"a version that is no number", edited([](QJsonObject& r) { r["version"] = "1"; }),
         "version", "inteiro"},
        {"a fractional version", edited([](QJsonObject& r) { r["version"] = 1.5; }), "version",
         "inteiro"},
        {"no Henssge part", edited([](QJsonObject& r) { r.remove("henssge"); }), "henssge",
         "falta"},
        {"an unknown field", edited([](QJsonObject& r) { r["extra"] = 1; }), "extra",
         "desconhecido"},
        {"missing weight", edited([](QJsonObject& r) {
             // The henssge object is copied, the key removed, and the copy stored back, for the
             // same value-type reason as in `set`.
             QJsonObject h = r["henssge"].toObject();
             h.remove("weight_kg");
             r["henssge"] = h;
         }),
         "henssge.weight_kg", "falta"},
        {"weight too high", edited(set("henssge", "weight_kg", 250.1, "to")),
         "henssge.weight_kg.to",
         "250.1 está fora do intervalo: o campo aceita um número de 1 a 250 kg, com até 1 casa "
         "decimal"},
        {"weight as text", edited(set("henssge", "weight_kg", "70", "from")),
         "henssge.weight_kg.from", "número"},
        {"a ground not in the table", edited(set("henssge", "ground", "lava")), "henssge.ground",
         "não é uma superfície"},
        {"weight adjustment as text", edited(set("henssge", "adjust_to_weight", "sim")),
         "henssge.adjust_to_weight", "true ou false"},
        {"a sign that is no criterion", edited([](QJsonObject& r) {
             QJsonObject h = r["henssge"].toObject();
             // A well-formed sign whose criterion name is not one the loader knows. The path
             // points at signs[0].criterion, not at the sign as a whole.
             h["signs"] = QJsonArray{QJsonObject{{"criterion", "rigor_total"},
                                                 {"result", "positive"},
                                                 {"examined", "2025-03-13T06:00"}}};
             r["henssge"] = h;
         }),
         "henssge.signs[0].criterion", "não é um critério"},
        {"a sign with another criterion's result", edited([](QJsonObject& r) {
             QJsonObject h = r["henssge"].toObject();
             // A known criterion paired with a result the row name attributes to another
             // criterion. The refusal therefore lands on .result, not .criterion.
             h["signs"] = QJsonArray{QJsonObject{{"criterion", "rigor_maximum"},
                                                 {"result", "grade_iv"},
                                                 {"examined", "2025-03-13T06:00"}}};
             r["henssge"] = h;
         }),
         "henssge.signs[0].result", "não é um resultado"},
        {"the same criterion twice", edited([](QJsonObject& r) {
             QJsonObject h = r["henssge"].toObject();
             const QJsonObject f{{"criterion", "rigor_maximum"},
                                 {"result", "positive"},
                                 {"examined", "2025-03-13T06:00"}};
             // The same sign appears twice. The error names index 1, the second occurrence, so the
             // first is taken and the repeat is what gets refused.
             h["signs"] = QJsonArray{f, f};
             r["henssge"] = h;
         }),
         "henssge.signs[1].criterion", "duas vezes"},
        {"rectal below zero", edited(set("henssge", "first_reading", -0.01, "rectal_c")),
         "henssge.first_reading.rectal_c", "fora do intervalo"},
        {"ambient with three decimals", edited(set("henssge", "ambient_c", 20.055, "from")),
         "henssge.ambient_c.from",
         "20.055 tem casas decimais demais: o campo aceita um número de -30 a 50 °C, com até 2 "
         "casas decimais"},
        {"factor too small", edited(set("henssge", "factor", 0.29, "from")), "henssge.factor.from",
         "fora do intervalo: o campo aceita um número de 0,3 a 12,"},
        {"factor out of range", edited(set("henssge", "factor", 12.5, "from")),
         "henssge.factor.from", "fora do intervalo"},
        {"T0 too low", edited(set("henssge", "t0_c", 29.9)), "henssge.t0_c", "fora do intervalo"},
        {"unknown condition", edited(set("henssge", "condition", "nu na neve")),
         "henssge.condition", "não é uma condição"},
        {"a date that does not exist", edited(set("henssge", "found_dead", "2025-02-30T10:00")),
         "henssge.found_dead", "não é uma data e hora"},
        {"seconds in a moment",
         edited(set("henssge", "first_reading", "2025-03-13T06:00:00", "when")),
         "henssge.first_reading.when", "não é uma data e hora"},
        {"a year the field does not take",
         edited(set("henssge", "last_seen_alive", "1899-12-31T23:59")), "henssge.last_seen_alive",
         "ano 1899"},
        {"exclusion as a number", edited(set("henssge", "exclusions", 1, "ambient_unknown")),
         "henssge.exclusions.ambient_unknown", "true ou false"},
        {"unknown site", edited(set("main_window", "site", "oral")), "main_window.site", "rectal"},
        {"main ambient off its scale", edited(set("main_window", "ambient_tenths", 375)),
         "main_window.ambient_tenths", "fora do intervalo de 1 a 374"},
        {"main readings out of order", edited(set("main_window", "second_tenths", 300)),
         "main_window.second_tenths", "ambiente < 2ª leitura < 1ª leitura"},
        {"main first reading at the axillary T0", edited([](QJsonObject& r) {
             QJsonObject m = r["main_window"].toObject();
             // The site is changed together with first_tenths. The row only expects a refusal for
             // being below T0 after the site is switched to axillary.
             m["site"] = "axillary";
             m["first_tenths"] = 367;
             r["main_window"] = m;
         }),
         "main_window.first_tenths", "abaixo de T0"},
        {"main times out of order", edited(set("main_window", "second_minute", 360)),
         "main_window.second_minute", "depois da 1ª"},
        {"a fractional minute", edited(set("main_window", "first_minute", 10.5)),
         "main_window.first_minute", "inteiro"},
        {"huge", QByteArray(kMaxBytes + 1, ' ') + good, {}, "mais de 65536 bytes"},
        {"no identification in version 2", edited([](QJsonObject& r) { r.remove("case"); }), "case",
         "falta"},
        {"identification in version 1", edited([](QJsonObject& r) { r["version"] = 1; }), "case",
         "desconhecido"},
        {"case number as a number", edited(set("case", "case_number", 1234)), "case.case_number",
         "texto"},
        {"notes too long", edited(set("case", "notes", QString(4001, QLatin1Char('x')))),
         "case.notes", "mais que os 4000"},
        {"examiners too long", edited(set("case", "examiners", QString(201, QLatin1Char('x')))),
         "case.examiners", "mais que os 200"},
        {"unknown identification field", edited(set("case", "judge", "x")), "case.judge",
         "desconhecido"},
    };
    // The message must start with the fixed prefix. The field path is checked inside the message
    // only when the row names one; rows about the file as a whole leave it empty.
    for (const auto& c : cases) {
        const Loaded l = from_json(c.bytes);
        EXPECT_FALSE(l.value) << c.what;
        EXPECT_EQ(l.problem.field, c.field) << c.what;
        EXPECT_TRUE(l.problem.reason.contains(c.reason))
            << c.what << ": " << l.problem.reason.toStdString();
        const QString message = l.problem.message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("O caso não foi aberto"))) << c.what;
        if (!c.field.isEmpty()) {
            EXPECT_TRUE(message.contains(c.field)) << c.what;
        }
    }
}

// A file written before the identification existed (version 1, as docs/case-file.md showed
// it) opens as the same case with no identification, and is saved again as version 2.
TEST(CaseFile, VersionOneFilesOpenWithoutIdentification) {
    // A version-1 file has no "case" object. The "identification in version 1" row above shows
    // that such an object is refused as unknown when version is 1.
    const QByteArray v1 = R"({
    "format": "tepidex-caso",
    "henssge": {
        "ambient_c": { "from": 18.5, "to": 21 },
        "condition": "dry_thin_2_3",
        "exclusions": { "ambient_unknown": false, "cooling_changed": false,
                        "factor_unjudgeable": false, "heat_or_cold_source": false,
                        "hypothermia_or_fever": true, "place_of_death_uncertain": false },
        "factor": { "from": 1.2, "to": 1.2 },
        "first_reading": { "rectal_c": 31.41, "when": "2025-03-13T06:00" },
        "found_dead": "2025-03-13T05:00",
        "last_seen_alive": null,
        "second_reading": null,
        "t0_c": 37.2,
        "weight_kg": { "from": 70, "to": 70 }
    },
    "main_window": { "ambient_tenths": 200, "first_minute": 360, "first_tenths": 300,
                     "second_minute": 420, "second_tenths": 250, "site": "rectal" },
    "version": 1
})";
    const Loaded l = from_json(v1);
    ASSERT_TRUE(l.value) << l.problem.message().toStdString();
    // The file lists weight 70 to 70 kg, T0 37.2, no second reading and no last-seen time, none of
    // which sample() sets. Equality therefore requires those to be what a default Case holds.
    EXPECT_TRUE(*l.value == sample());
    EXPECT_TRUE(l.value->henssge.identification.empty());
    const QJsonObject again = QJsonDocument::fromJson(to_json(*l.value)).object();
    // Loading keeps the case but not the old version: writing it again produces version 2 with a
    // "case" object.
    EXPECT_EQ(again["version"].toInt(), 2);
    EXPECT_TRUE(again.contains("case"));
}

// What the examiner typed comes back exactly: accents, line breaks, quotes, markup.
TEST(CaseFile, IdentificationComesBackExactly) {
    // The five texts include an en dash, accented letters, quotes, a newline, HTML-like markup and
    // a file URL. All of them must round-trip as plain text.
    Case c = sample();
    c.henssge.identification = {"IML 1234/2025", "BO 77/2025 – 1ª DP", "Dra. Ana Ávila; Dr. Zé",
                                "Sala de necropsia \"B\"",
                                "linha 1\n<b>negrito</b> <img src=\"file:///etc/passwd\"> &amp;\n"};
    const Loaded l = from_json(to_json(c));
    ASSERT_TRUE(l.value) << l.problem.message().toStdString();
    EXPECT_EQ(l.value->henssge.identification, c.henssge.identification);
    // The two cases differ only in identification, so this shows that operator== compares it.
    EXPECT_FALSE(*l.value == sample());  // the identification is part of the case
}

TEST(CaseFile, ParseErrorsSayWhere) {
    // Counting from 1, the second comma of ",,}" is byte 41. The `{` is byte 1, `"format"` ends at
    // 9, `"tepidex-caso"` at 25, `"version"` at 36, the 1 is byte 39 and the first comma byte 40.
    const Loaded l = from_json(R"({"format": "tepidex-caso", "version": 1,,})");
    ASSERT_FALSE(l.value);
    EXPECT_TRUE(l.problem.reason.contains(QStringLiteral("byte 41")))
        << l.problem.reason.toStdString();
}

// The directory "nada" is never created, so writing fails. The test checks the refusal prefix,
// that no file is left at the path, and that loading the same path gives a read reason.
TEST(CaseFile, UnreadableOrUnwritablePlacesAreRefusedInPortuguese) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nada/caso.tepidex.json"));
    const std::optional<QString> saved = save(missing, sample());
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->startsWith(QStringLiteral("O caso não foi salvo"))) << saved->toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    const Loaded l = load(missing);
    EXPECT_FALSE(l.value);
    EXPECT_TRUE(l.problem.reason.contains(QStringLiteral("não foi possível ler")));
}

namespace {

// The sample's bytes with one piece of text replaced, as a person or a program might have
// written the file by hand.
QByteArray with(const QByteArray& from, const QByteArray& to) {
    // The replacement works on to_json's exact bytes, including its `"key": value` spacing. The
    // EXPECT catches a text that is not there, which would otherwise leave the sample unedited and
    // let the case pass or fail for the wrong reason. QByteArray::replace changes every
    // occurrence.
    QByteArray b = to_json(sample());
    EXPECT_TRUE(b.contains(from)) << from.toStdString();
    return b.replace(from, to);
}

// A message may quote the file, but never so that it breaks lines or reorders itself.
bool shows_only_visible_text(const QString& message) {
    // Rejects any code unit below 0x20 (so tab, LF and CR), format characters such as U+202E,
    // other controls, surrogate code units, and the Unicode line and paragraph separators.
    return std::none_of(message.begin(), message.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.category() == QChar::Other_Format ||
               c.category() == QChar::Other_Control || c.isSurrogate() ||
               c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

}  // namespace

// What QJsonDocument takes but is not JSON, or would be read as something other than what
// the file holds: refused, naming where.
TEST(CaseFile, WhatIsNotStrictJsonIsRefused) {
    // Same row shape as in BadFilesNameTheFieldAndWhy. Here the bytes are hand-edited text that
    // QJsonDocument itself might accept.
    const struct {
        const char* what;
        QByteArray bytes;
        QString field;
        QString reason;
    } cases[] = {
        {"a key twice, the last one different",
         with("\"t0_c\": 37.2", "\"t0_c\": 30, \"t0_c\": 37.2"), "henssge.t0_c", "duas vezes"},
        {"a key twice, spelt with an escape",
         with("\"t0_c\": 37.2", "\"t0_c\": 37.2, \"t0\\u005fc\": 37.2"), "henssge.t0_c",
         "duas vezes"},
        {"the format twice", with("\"format\"", "\"format\": \"x\", \"format\""), "format",
         "duas vezes"},
        {"a number without its whole part", with("\"t0_c\": 37.2", "\"t0_c\": .5"), "henssge.t0_c",
         "\".5\""},
        {"a number ending in a point", with("\"t0_c\": 37.2", "\"t0_c\": 37."), "henssge.t0_c",
         "\"37.\""},
        {"a plus sign", with("\"t0_c\": 37.2", "\"t0_c\": +37.2"), "henssge.t0_c", "\"+37.2\""},
        {"a leading zero", with("\"t0_c\": 37.2", "\"t0_c\": 037.2"), "henssge.t0_c", "\"037.2\""},
        {"not a number", with("\"t0_c\": 37.2", "\"t0_c\": NaN"), "henssge.t0_c", "\"NaN\""},
        {"minus infinity", with("\"t0_c\": 37.2", "\"t0_c\": -Infinity"), "henssge.t0_c",
         "\"-Infinity\""},
        {"a point before the exponent", with("\"t0_c\": 37.2", "\"t0_c\": 3.e1"), "henssge.t0_c",
         "\"3.e1\""},
        {"a lone high surrogate", with("\"notes\": \"\"", "\"notes\": \"a\\ud800b\""), "case.notes",
         "\\ud800"},
        {"a lone low surrogate", with("\"place\": \"\"", "\"place\": \"\\uDC00\""), "case.place",
         "\\uDC00"},
        {"two high surrogates", with("\"place\": \"\"", "\"place\": \"\\ud800\\ud800\""),
         "case.place", "metade"},
        {"bytes that are not UTF-8", with("\"notes\": \"\"", "\"notes\": \"\xff\""), {}, "UTF-8"},
        {"a surrogate written in UTF-8",
         with("\"notes\": \"\"", "\"notes\": \"\xed\xa0\x80\""),
         {},
         "UTF-8"},
        {"an overlong UTF-8 slash",
         with("\"notes\": \"\"", "\"notes\": \"\xc0\xaf\""),
         {},
         "UTF-8"},
        {"nested deeper than any case",
         with("\"notes\": \"\"",
              "\"notes\": \"\", \"x\": " + QByteArray(40, '[') + QByteArray(40, ']')),
         {},
         "aninhados"},
        {"a text starting with a byte order mark",
         with("\"record\": \"\"", "\"record\": \"\xEF\xBB\xBFx\""), "case.record", "\\uFEFF"},
        {"a carriage return in the notes", with("\"notes\": \"\"", "\"notes\": \"a\\rb\""),
         "case.notes", "\u240D"},
        {"CRLF in the notes", with("\"notes\": \"\"", "\"notes\": \"a\\r\\nb\""), "case.notes",
         "não guarda"},
        {"a line separator in the notes", with("\"notes\": \"\"", "\"notes\": \"a\u2028b\""),
         "case.notes", "\\u2028"},
        {"a paragraph separator in the notes", with("\"notes\": \"\"", "\"notes\": \"a\\u2029b\""),
         "case.notes", "\\u2029"},
        {"a no-break space in the notes", with("\"notes\": \"\"", "\"notes\": \"a\u00a0b\""),
         "case.notes", "\\u00A0"},
    };
    // Rows about malformed UTF-8 or nesting depth expect an empty field, so the refusal concerns
    // the whole file. Every message must also pass shows_only_visible_text, even though several
    // rows feed it control or invisible characters.
    for (const auto& c : cases) {
        const Loaded l = from_json(c.bytes);
        EXPECT_FALSE(l.value) << c.what;
        EXPECT_EQ(l.problem.field, c.field) << c.what << ": " << l.problem.message().toStdString();
        EXPECT_TRUE(l.problem.reason.contains(c.reason))
            << c.what << ": " << l.problem.reason.toStdString();
        EXPECT_TRUE(shows_only_visible_text(l.problem.message())) << c.what;
    }
}

// The forms JSON allows for the same text and numbers, and the file's own dressing (a byte
// order mark, CRLF, no indentation), open as the case.
TEST(CaseFile, StrictJsonInAnyLayoutOpens) {
    // Every newline becomes CRLF, so only whitespace between tokens changes.
    QByteArray crlf = to_json(sample());
    crlf.replace("\n", "\r\n");
    // Compact output removes all indentation and newlines while keeping the same values.
    const QByteArray compact =
        QJsonDocument::fromJson(to_json(sample())).toJson(QJsonDocument::Compact);
    // Each number form is still valid JSON and denotes the same value. 3.72E+1 is 37.2, the
    // trailing zero in 37.20 changes nothing, and 0.3141e2 is 31.41. A leading UTF-8 byte order
    // mark is also accepted here, unlike one inside a string.
    for (const QByteArray& bytes :
         {QByteArray("\xEF\xBB\xBF") + to_json(sample()), crlf, compact,
          with("\"t0_c\": 37.2", "\"t0_c\": 3.72E+1"), with("\"t0_c\": 37.2", "\"t0_c\": 37.20"),
          with("\"rectal_c\": 31.41", "\"rectal_c\": 0.3141e2")}) {
        const Loaded l = from_json(bytes);
        ASSERT_TRUE(l.value) << l.problem.message().toStdString() << "\n" << bytes.toStdString();
        // Every layout and number spelling must load to a case equal to the sample.
        EXPECT_TRUE(*l.value == sample());
    }
    // Escaped and written out, a surrogate pair is one character, and texts keep what the
    // window keeps: a line break as LF, tabs, marks.
    const Loaded pair =
        from_json(with("\"notes\": \"\"", "\"notes\": \"\\ud83d\\ude00 \xf0\x9f\x98\x80\\n\\tx\""));
    ASSERT_TRUE(pair.value) << pair.problem.message().toStdString();
    EXPECT_EQ(pair.value->henssge.identification.notes, "\xf0\x9f\x98\x80 \xf0\x9f\x98\x80\n\tx");
}

// What a refusal quotes from the file is short and shows every character for what it is.
// A number the file holds is refused in the words the window's field uses for the same
// value: one rule per field, whichever of the two finds the number wrong.
TEST(CaseFile, ANumberIsRefusedWithItsFieldsRule) {
    using nomogram::Field;
    // `typed` is the value written with a comma as decimal separator, matching the "," passed to
    // parse_field and field_accepts below.
    const struct {
        std::function<void(QJsonObject&)> edit;
        Field field;
        const char* typed;  // the value as the window's field would take it
    } cases[] = {
        {set("henssge", "weight_kg", 250.5, "to"), Field::WeightHi, "250,5"},
        {set("henssge", "weight_kg", 70.25, "from"), Field::WeightLo, "70,25"},
        {set("henssge", "factor", 0.29, "from"), Field::FactorLo, "0,29"},
        {set("henssge", "t0_c", 45.5), Field::T0, "45,5"},
        {set("henssge", "ambient_c", -30.5, "from"), Field::AmbientLo, "-30,5"},
        {set("henssge", "first_reading", 31.415, "rectal_c"), Field::FirstRectal, "31,415"},
    };
    // Rows cover both failure kinds. 250.5 breaks the range of WeightHi, while 70.25 and 31.415
    // have more decimals than their fields take. In every row the file's reason must end with the
    // very text the field gives as its rule.
    for (const auto& c : cases) {
        const Loaded l = from_json(edited(c.edit));
        ASSERT_FALSE(l.value) << c.typed;
        // The window's own parser is run on the same value so its error can be compared with the
        // file's.
        const std::string window = nomogram::parse_field(c.field, c.typed, ",").error;
        const std::string rule = nomogram::field_accepts(c.field, ",");
        // This first checks that the field's rule really appears in the window's error. Otherwise
        // the endsWith check below would compare against text the window never shows.
        EXPECT_NE(window.find(rule), std::string::npos) << window;
        EXPECT_TRUE(l.problem.reason.endsWith(QString::fromStdString(rule)))
            << l.problem.reason.toStdString() << "\n"
            << rule;
    }
}

TEST(CaseFile, RefusalsQuoteTheFileShortAndVisibly) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString shown;  // a part of the message
    } cases[] = {
        {"a huge version", with("\"version\": 2", "\"version\": 1e308"), "1e+308"},
        {"a huge weight", with("\"from\": 70", "\"from\": -1e300"), "-1e+300"},
        {"a huge whole number", with("\"ambient_tenths\": 200", "\"ambient_tenths\": 1e300"),
         "1e+300"},
        {"a condition with a line break and an override",
         with("\"dry_thin_2_3\"", "\"a\\nb\\u202Ec\\u0007\""), "a\u240Ab\\u202Ec\u2407"},
        {"a condition of markup, cut short",
         with("\"dry_thin_2_3\"", "\"<img src=/tmp/x.png width=600>" + QByteArray(60, 'x') + "\""),
         "<img src=/tmp/x.png width=600>xxxxxxxxxx…"},
        {"an unknown field named with an override",
         with("\"format\"", "\"\\u202Ex\": 1, \"format\""), "\\u202Ex"},
        {"a date with a tab", with("\"2025-03-13T05:00\"", "\"2025-03-13\\t05:00\""),
         "2025-03-13\u240905:00"},
        {"a lone surrogate in a ground's name", with("\"ground\": null", "\"ground\": \"\\ud800\""),
         "\\ud800"},
    };
    // In the markup row, the 30-character tag plus ten x's makes 40 characters before the "…". The
    // quote therefore keeps 40 characters of the 90-character condition. Every message must stay
    // under 300 characters.
    for (const auto& c : cases) {
        const Loaded l = from_json(c.bytes);
        ASSERT_FALSE(l.value) << c.what;
        const QString message = l.problem.message();
        EXPECT_TRUE(message.contains(c.shown)) << c.what << ": " << message.toStdString();
        EXPECT_TRUE(shows_only_visible_text(message)) << c.what << ": " << message.toStdString();
        EXPECT_LT(message.size(), 300) << c.what;
    }
    EXPECT_EQ(shown_literally(QString(QChar(0xD800)) + QStringLiteral("\U0001F600\uFFFF")),
              QStringLiteral("\\uD800\U0001F600\\uFFFF"));
}

#ifdef __linux__
// Only regular files are opened: a FIFO named like a case would wait for a writer for ever.
TEST(CaseFile, OnlyRegularFilesAreOpened) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("caso.tepidex.json"));
    // Mode 0600 limits the FIFO to the owner. The test cannot go on if it fails to be created.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The directory path is checked too: a directory is also not a regular file and must get the
    // same reason.
    for (const QString& path : {fifo, dir.path()}) {
        const Loaded l = load(path);
        EXPECT_FALSE(l.value);
        EXPECT_TRUE(l.problem.reason.contains(QStringLiteral("não é um arquivo comum")))
            << l.problem.reason.toStdString();
    }
}
#endif
