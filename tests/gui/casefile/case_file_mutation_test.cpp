// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <regex>
#include <string>
#include <vector>

#include "fixtures/case_files.h"

using namespace tepidex;
using namespace tepidex::casefile;

namespace {

// Read off the bytes by a means of the test's own: the ':' outside strings (one per key as
// written) and each run of number-like characters outside strings.
struct Outside {
    int colons = 0;
    std::vector<std::string> numbers;
};
Outside outside_strings(const QByteArray& b) {
    Outside out;
    bool in_string = false;
    std::string run;
    const auto end_run = [&] {
        if (!run.empty() && run != "true" && run != "false" && run != "null")
            out.numbers.push_back(run);
        run.clear();
    };
    for (qsizetype i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (in_string) {
            if (c == '\\') ++i;
            if (c == '"') in_string = false;
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-') {
            run += c;
            continue;
        }
        end_run();
        if (c == '"') in_string = true;
        if (c == ':') ++out.colons;
    }
    end_run();
    return out;
}

int keys(const QJsonValue& v) {
    int n = 0;
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) n += 1 + keys(it.value());
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray()) n += keys(e);
    }
    return n;
}

}  // namespace

// Every damaged file is either refused with a reason or read as a case that the windows can
// hold (it writes and reads back as itself); nothing crashes or hangs. A file taken is JSON
// as RFC 8259 writes it: no key twice (QJsonDocument would keep one of them, so the document
// has fewer keys than the file has colons) and no number outside its grammar. Run under the
// sanitizers too: each random case is damaged ten ways, which keeps the run short.
TEST(CaseFileMutation, DamagedFilesAreRefusedOrReadWhole) {
    static const std::regex json_number("-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?");
    std::mt19937_64 rng(7);
    int refused = 0, duplicates_refused = 0;
    for (int i = 0; i < 10000; ++i) {
        const QByteArray original = to_json(samples::random_case(rng));
        for (int j = 0; j < 10; ++j) {
            const QByteArray damaged = samples::mutate(original, rng);
            const Loaded l = from_json(damaged);
            if (!l.value) {
                ++refused;
                duplicates_refused += l.problem.reason.contains(QStringLiteral("duas vezes no"));
                ASSERT_FALSE(l.problem.reason.isEmpty()) << damaged.toStdString();
                continue;
            }
            const Loaded again = from_json(to_json(*l.value));
            ASSERT_TRUE(again.value && *again.value == *l.value) << damaged.toStdString();
            ASSERT_TRUE(l.value->main.settable()) << damaged.toStdString();
            const Outside seen = outside_strings(damaged);
            ASSERT_EQ(seen.colons, keys(QJsonDocument::fromJson(damaged).object()))
                << damaged.toStdString();
            for (const std::string& n : seen.numbers)
                ASSERT_TRUE(std::regex_match(n, json_number)) << n << "\n" << damaged.toStdString();
        }
    }
    // Most damage must be caught; a few edits (a digit within range) leave a valid case. The
    // doubled lines must have reached the duplicate-key check, not only the syntax's.
    EXPECT_GT(refused, 50000);
    EXPECT_GT(duplicates_refused, 1000);
}
