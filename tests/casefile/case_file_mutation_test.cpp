// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "case_files.h"

using namespace tepidex;
using namespace tepidex::casefile;

// Every damaged file is either refused with a reason or read as a case that the windows can
// hold (it writes and reads back as itself); nothing crashes or hangs. Run under the
// sanitizers too.
TEST(CaseFileMutation, DamagedFilesAreRefusedOrReadWhole) {
    std::mt19937_64 rng(7);
    int refused = 0;
    for (int i = 0; i < 100000; ++i) {
        const QByteArray original = to_json(samples::random_case(rng));
        const QByteArray damaged = samples::mutate(original, rng);
        const Loaded l = from_json(damaged);
        if (!l.value) {
            ++refused;
            ASSERT_FALSE(l.problem.reason.isEmpty()) << damaged.toStdString();
            continue;
        }
        const Loaded again = from_json(to_json(*l.value));
        ASSERT_TRUE(again.value && *again.value == *l.value) << damaged.toStdString();
        ASSERT_TRUE(MainWindowModel::settable(l.value->main)) << damaged.toStdString();
    }
    // Most damage must be caught; a few edits (a digit within range) leave a valid case.
    EXPECT_GT(refused, 50000);
}
