// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>

#include "case_files.h"

using namespace tepidex;
using namespace tepidex::casefile;

namespace {

// Small damage of the kinds files suffer and people make: a byte changed, lost or doubled,
// a piece cut off or moved, a token of JSON put in.
QByteArray mutate(QByteArray b, std::mt19937_64& rng) {
    const auto pick = [&](qsizetype lo, qsizetype hi) {
        return std::uniform_int_distribution<qsizetype>(lo, hi)(rng);
    };
    static const std::array<QByteArray, 14> tokens{
        "{", "}", "[", "]", ",", ":", "\"", "null", "true", "-", "1e308", "0.1", "\\u0000", "9"};
    const int edits = int(pick(1, 4));
    for (int e = 0; e < edits && !b.isEmpty(); ++e) {
        const qsizetype at = pick(0, b.size() - 1);
        switch (pick(0, 5)) {
            case 0:
                b[at] = char(pick(0, 255));
                break;
            case 1:
                b.remove(at, pick(1, 8));
                break;
            case 2:
                b.insert(at, b.mid(pick(0, b.size() - 1), pick(1, 16)));
                break;
            case 3:
                b.truncate(at);
                break;
            case 4:
                b.insert(at, tokens[std::size_t(pick(0, tokens.size() - 1))]);
                break;
            default: {
                // A digit changed: values move, often out of their ranges.
                const qsizetype d = b.indexOf(QByteArray::number(pick(0, 9)), at);
                if (d >= 0) b[d] = char('0' + pick(0, 9));
            }
        }
    }
    return b;
}

}  // namespace

// Every damaged file is either refused with a reason or read as a case that the windows can
// hold (it writes and reads back as itself); nothing crashes or hangs. Run under the
// sanitizers too.
TEST(CaseFileMutation, DamagedFilesAreRefusedOrReadWhole) {
    std::mt19937_64 rng(7);
    int refused = 0;
    for (int i = 0; i < 100000; ++i) {
        const QByteArray original = to_json(samples::random_case(rng));
        const QByteArray damaged = mutate(original, rng);
        const Loaded l = from_json(damaged);
        if (!l.value) {
            ++refused;
            ASSERT_FALSE(l.problem.reason.isEmpty()) << damaged.toStdString();
            continue;
        }
        const Loaded again = from_json(to_json(*l.value));
        ASSERT_TRUE(again.value && *again.value == *l.value) << damaged.toStdString();
        ASSERT_TRUE(Form1::settable(l.value->main)) << damaged.toStdString();
    }
    // Most damage must be caught; a few edits (a digit within range) leave a valid case.
    EXPECT_GT(refused, 50000);
}
