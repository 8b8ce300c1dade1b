// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside the program (a file's contents, a path) as a message quotes it. Not
// installed.
#pragma once

#include <QString>

namespace tepidex {

// `text` as a message may quote it: at most `longest` characters (and "…" when cut), with
// control characters shown as their pictures (U+2400…: a line break is "␊") and the
// invisible ones that reorder or hide text (bidi overrides, separators, lone surrogates,
// non-characters) as "\u202E", so that a file can neither break a message's lines nor
// make it read other than it is.
QString shown_literally(const QString& text, qsizetype longest = 40);

}  // namespace tepidex
