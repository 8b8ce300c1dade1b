// SPDX-License-Identifier: GPL-3.0-or-later
#include "tepidex/strict_json.h"

#include <QVarLengthArray>

#include <string_view>

namespace tepidex::casefile {
namespace {

using Kind = JsonFault::Kind;

// Thrown inside the scan only: the first fault ends it.
struct Stop {
    JsonFault fault;
};

class Scanner {
public:
    explicit Scanner(const QByteArray& b) : b_(b) {}

    void document() {
        if (b_.startsWith("\xEF\xBB\xBF")) at_ = 3;
        space();
        value(0);
        space();
        if (at_ != b_.size()) fail(Kind::Syntax);
    }

private:
    const QByteArray& b_;
    qsizetype at_ = 0;
    // Where the scan is, as the keys and indices that lead there; put together as a path
    // only for a fault, which keeps the scan of a good file free of string building.
    QVarLengthArray<QString, 8> where_;

    QString path() const {
        QString out;
        for (const QString& step : where_) {
            if (!out.isEmpty() && !step.startsWith(QLatin1Char('['))) out += QLatin1Char('.');
            out += step;
        }
        return out;
    }
    [[noreturn]] void fail(Kind k, QString text = {}, qsizetype at = -1) {
        throw Stop{{k, at < 0 ? at_ : at, path(), std::move(text)}};
    }
    int peek() const { return at_ < b_.size() ? static_cast<unsigned char>(b_[at_]) : -1; }
    void expect(char c) {
        if (peek() != static_cast<unsigned char>(c)) fail(Kind::Syntax);
        ++at_;
    }
    void space() {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r') ++at_;
    }
    void word(const char* w) {
        for (; *w; ++w) expect(*w);
    }

    void value(int depth) {
        if (depth > kDeepestJson) fail(Kind::TooDeep);
        switch (peek()) {
            case '{':
                return object(depth);
            case '[':
                return array(depth);
            case '"':
                string();
                return;
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                return number();
        }
    }

    void object(int depth) {
        expect('{');
        space();
        // A case's objects have a dozen keys at most: a list is quicker than a hash.
        QVarLengthArray<QString, 16> keys;
        if (peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            space();
            const qsizetype key_at = at_;
            QString key = string();
            where_.append(key);
            if (keys.contains(key)) fail(Kind::DuplicateKey, key, key_at);
            keys.append(std::move(key));
            space();
            expect(':');
            space();
            value(depth + 1);
            where_.removeLast();
            space();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect('}');
            return;
        }
    }

    void array(int depth) {
        expect('[');
        space();
        if (peek() == ']') {
            ++at_;
            return;
        }
        for (int i = 0;; ++i) {
            space();
            where_.append(QLatin1Char('[') + QString::number(i) + QLatin1Char(']'));
            value(depth + 1);
            where_.removeLast();
            space();
            if (peek() == ',') {
                ++at_;
                continue;
            }
            expect(']');
            return;
        }
    }

    // RFC 8259: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?. Anything else that starts
    // like a number (".5", "5.", "+1", "01", "1.e5", "NaN", "Infinity") is reported whole.
    void number() {
        const qsizetype start = at_;
        const auto digit = [&] { return peek() >= '0' && peek() <= '9'; };
        const auto digits = [&] {
            if (!digit()) return false;
            while (digit()) ++at_;
            return true;
        };
        bool ok = true;
        if (peek() == '-') ++at_;
        if (peek() == '0') {
            ++at_;
            if (digit()) ok = false;
        } else if (!digits()) {
            ok = false;
        }
        if (ok && peek() == '.') {
            ++at_;
            ok = digits();
        }
        if (ok && (peek() == 'e' || peek() == 'E')) {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            ok = digits();
        }
        // What a person or a program might have meant as a number, taken whole for the
        // message: letters too, for NaN and Infinity.
        const auto numberish = [](int c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                   c == '.' || c == '+' || c == '-';
        };
        if (ok && !numberish(peek())) return;
        at_ = start;
        while (numberish(peek())) ++at_;
        const QByteArray token = b_.mid(start, at_ - start);
        const QByteArray bare = token.startsWith('-') || token.startsWith('+') ? token.mid(1) : token;
        const bool meant_as_number =
            !token.isEmpty() && (std::string_view("0123456789+-.").find(token[0]) !=
                                     std::string_view::npos ||
                                 bare.compare("nan", Qt::CaseInsensitive) == 0 ||
                                 bare.compare("inf", Qt::CaseInsensitive) == 0 ||
                                 bare.compare("infinity", Qt::CaseInsensitive) == 0);
        if (!meant_as_number) fail(Kind::Syntax, {}, start);
        fail(Kind::Number, QString::fromLatin1(token), start);
    }

    // One code point of UTF-8, strictly: shortest form, no surrogates, at most U+10FFFF.
    char32_t utf8() {
        const qsizetype start = at_;
        const int c0 = peek();
        int more = 0;
        char32_t cp = 0, least = 0;
        if (c0 < 0x80) {
            ++at_;
            return char32_t(c0);
        } else if (c0 >= 0xC2 && c0 <= 0xDF) {
            more = 1, cp = c0 & 0x1F, least = 0x80;
        } else if (c0 >= 0xE0 && c0 <= 0xEF) {
            more = 2, cp = c0 & 0x0F, least = 0x800;
        } else if (c0 >= 0xF0 && c0 <= 0xF4) {
            more = 3, cp = c0 & 0x07, least = 0x10000;
        } else {
            fail(Kind::Utf8, {}, start);
        }
        ++at_;
        for (int i = 0; i < more; ++i) {
            const int c = peek();
            if (c < 0x80 || c > 0xBF) fail(Kind::Utf8, {}, start);
            cp = (cp << 6) | char32_t(c & 0x3F);
            ++at_;
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            fail(Kind::Utf8, {}, start);
        return cp;
    }

    int hex4() {
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = peek();
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) fail(Kind::Syntax);
            v = v * 16 + d;
            ++at_;
        }
        return v;
    }

    // The string's text, decoded: keys are compared as text, so "t0\u005fc" is "t0_c".
    QString string() {
        const qsizetype start = at_;
        expect('"');
        QString out;
        for (;;) {
            const int c = peek();
            if (c < 0) fail(Kind::Syntax);
            if (c == '"') {
                ++at_;
                if (out.startsWith(QChar(0xFEFF))) fail(Kind::LeadingBom, {}, start);
                return out;
            }
            if (c < 0x20) fail(Kind::Syntax);
            if (c != '\\') {
                // By hand: QString::fromUcs4 would drop a U+FEFF.
                const char32_t cp = utf8();
                if (QChar::requiresSurrogates(cp)) {
                    out += QChar(QChar::highSurrogate(cp));
                    out += QChar(QChar::lowSurrogate(cp));
                } else {
                    out += QChar(char16_t(cp));
                }
                continue;
            }
            const qsizetype escape_at = at_;
            ++at_;
            const int e = peek();
            ++at_;
            switch (e) {
                case '"': out += QLatin1Char('"'); break;
                case '\\': out += QLatin1Char('\\'); break;
                case '/': out += QLatin1Char('/'); break;
                case 'b': out += QLatin1Char('\b'); break;
                case 'f': out += QLatin1Char('\f'); break;
                case 'n': out += QLatin1Char('\n'); break;
                case 'r': out += QLatin1Char('\r'); break;
                case 't': out += QLatin1Char('\t'); break;
                case 'u': {
                    const int u = hex4();
                    const auto lone = [&] {
                        fail(Kind::LoneSurrogate, QString::fromLatin1(b_.mid(escape_at, 6)),
                             escape_at);
                    };
                    if (u >= 0xDC00 && u <= 0xDFFF) lone();
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        if (peek() != '\\' || at_ + 1 >= b_.size() || b_[at_ + 1] != 'u') lone();
                        at_ += 2;
                        const int low = hex4();
                        if (low < 0xDC00 || low > 0xDFFF) lone();
                        out += QChar(char16_t(u));
                        out += QChar(char16_t(low));
                    } else {
                        out += QChar(char16_t(u));
                    }
                    break;
                }
                default:
                    fail(Kind::Syntax, {}, escape_at);
            }
        }
    }
};

}  // namespace

std::optional<JsonFault> strict_json_fault(const QByteArray& bytes) {
    try {
        Scanner(bytes).document();
    } catch (const Stop& s) {
        return s.fault;
    }
    return std::nullopt;
}

}  // namespace tepidex::casefile
