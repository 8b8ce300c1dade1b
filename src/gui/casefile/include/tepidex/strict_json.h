// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Checks that bytes are JSON as RFC 8259 writes it, before QJsonDocument reads them.
// QJsonDocument is lenient where a case file must not be: it keeps the last of two equal
// keys, reads ".5" and "5." as numbers, turns a lone surrogate escape into "?" and invalid
// UTF-8 into U+FFFD, and drops a U+FEFF at the start of a text. Each of these would open a case
// other than the one in the file without a word, so they are found here first and the file refused.
namespace tepidex::casefile {

// Nested deeper than this is no case (a case file is four levels deep).
inline constexpr int kDeepestJson = 32;

struct JsonFault {
    enum class Kind {
        Syntax,         // not JSON at all: QJsonDocument says where and why
        DuplicateKey,   // `path` is the key, as a case-file path
        Number,         // a number JSON does not have; `text` is it
        Utf8,           // bytes that are not UTF-8
        LoneSurrogate,  // a \uD800-\uDFFF escape without its pair; `text` is it
        LeadingBom,     // a text starting with U+FEFF, which Qt's reading drops
        TooDeep,
    };
    Kind kind;
    qsizetype offset;  // byte of the file
    QString path;      // where in the document: "henssge.t0_c", "henssge.signs[1]"
    QString text;      // the offending piece, as written in the file
};

// The first fault of `bytes`, or none when they are strict JSON. A UTF-8 byte order mark at
// the start is allowed (RFC 8259 lets a reader ignore it).
std::optional<JsonFault> strict_json_fault(const QByteArray& bytes);

}  // namespace tepidex::casefile
