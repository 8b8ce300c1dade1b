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
    explicit Scanner(const QByteArray& b)
        : b_(b), data_(reinterpret_cast<const unsigned char*>(b.constData())), size_(b.size()) {}

    void document() {
        if (b_.startsWith("\xEF\xBB\xBF")) at_ = 3;
        space();
        value(0);
        space();
        if (at_ != size_) fail(Kind::Syntax);
    }

private:
    const QByteArray& b_;
    // The bytes as such: the scan reads each once, and with QByteArray's checks each read
    // costs many times over in the sanitizers' build, where the damaged-file test runs too.
    const unsigned char* data_;
    qsizetype size_;
    qsizetype at_ = 0;
    // Where the scan is, as the keys (their UTF-8) and indices that lead there; put together
    // as a path only for a fault. A good file's scan allocates next to nothing: the
    // damaged-file test runs it 10^5 times in the sanitizers' build, where each allocation
    // records its stack.
    struct Step {
        QByteArray key;
        int index = -1;  // in an array when >= 0
    };
    QVarLengthArray<Step, 8> where_;

    QString path() const {
        QString out;
        for (const Step& step : where_) {
            if (step.index >= 0) {
                out += QStringLiteral("[%1]").arg(step.index);
                continue;
            }
            if (!out.isEmpty()) out += QLatin1Char('.');
            out += QString::fromUtf8(step.key);
        }
        return out;
    }
    [[noreturn]] void fail(Kind k, QString text = {}, qsizetype at = -1) {
        throw Stop{{k, at < 0 ? at_ : at, path(), std::move(text)}};
    }
    int peek() const { return at_ < size_ ? data_[at_] : -1; }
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
                string(false);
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
        QVarLengthArray<QByteArray, 16> keys;
        if (peek() == '}') {
            ++at_;
            return;
        }
        for (;;) {
            space();
            const qsizetype key_at = at_;
            QByteArray key = string(true);
            where_.append({key});
            if (keys.contains(key)) fail(Kind::DuplicateKey, QString::fromUtf8(key), key_at);
            keys.append(std::move(key));
            space();
            expect(':');
            space();
            value(depth + 1);
            where_.removeLast();
            if (!another('}')) return;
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
            where_.append({{}, i});
            value(depth + 1);
            where_.removeLast();
            if (!another(']')) return;
        }
    }

    // After an element of an object or array: true past a ',' (another element follows),
    // false past `close`; anything else fails here.
    bool another(char close) {
        space();
        if (peek() == ',') {
            ++at_;
            return true;
        }
        expect(close);
        return false;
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
        const QByteArray bare =
            token.startsWith('-') || token.startsWith('+') ? token.mid(1) : token;
        const bool meant_as_number =
            !token.isEmpty() &&
            (std::string_view("0123456789+-.").find(token[0]) != std::string_view::npos ||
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

    // Checks a string; when `want_text`, gives its text as UTF-8, decoded: keys are compared
    // as text, so "t0\u005fc" is "t0_c". Without escapes that is the bytes as they lie in
    // the file, taken without a copy; values are only checked.
    QByteArray string(bool want_text) {
        const qsizetype start = at_;
        expect('"');
        QString decoded;
        bool escaped = false, first = true;
        const auto add = [&](char32_t cp) {
            if (first && cp == 0xFEFF) fail(Kind::LeadingBom, {}, start);
            first = false;
            if (!want_text || !escaped) return;
            // By hand: QString::fromUcs4 would drop a U+FEFF.
            if (QChar::requiresSurrogates(cp)) {
                decoded += QChar(QChar::highSurrogate(cp));
                decoded += QChar(QChar::lowSurrogate(cp));
            } else {
                decoded += QChar(char16_t(cp));
            }
        };
        for (;;) {
            const int c = peek();
            if (c < 0) fail(Kind::Syntax);
            if (c == '"') {
                ++at_;
                if (!want_text) return {};
                if (escaped) return decoded.toUtf8();
                return QByteArray::fromRawData(b_.constData() + start + 1, at_ - start - 2);
            }
            if (c < 0x20) fail(Kind::Syntax);
            if (c != '\\') {
                add(utf8());
                continue;
            }
            const qsizetype escape_at = at_;
            if (want_text && !escaped) {
                // From here on the text differs from the bytes: what came before, as text.
                escaped = true;
                decoded = QString::fromUtf8(b_.constData() + start + 1, at_ - start - 1);
            }
            ++at_;
            const int e = peek();
            ++at_;
            switch (e) {
                case '"':
                    add(U'"');
                    break;
                case '\\':
                    add(U'\\');
                    break;
                case '/':
                    add(U'/');
                    break;
                case 'b':
                    add(U'\b');
                    break;
                case 'f':
                    add(U'\f');
                    break;
                case 'n':
                    add(U'\n');
                    break;
                case 'r':
                    add(U'\r');
                    break;
                case 't':
                    add(U'\t');
                    break;
                case 'u': {
                    const int u = hex4();
                    const auto lone = [&] {
                        fail(Kind::LoneSurrogate, QString::fromLatin1(b_.mid(escape_at, 6)),
                             escape_at);
                    };
                    if (u >= 0xDC00 && u <= 0xDFFF) lone();
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        if (peek() != '\\' || at_ + 1 >= size_ || data_[at_ + 1] != 'u') lone();
                        at_ += 2;
                        const int low = hex4();
                        if (low < 0xDC00 || low > 0xDFFF) lone();
                        add(QChar::surrogateToUcs4(char16_t(u), char16_t(low)));
                    } else {
                        add(char32_t(u));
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
