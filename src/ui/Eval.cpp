#include "ui/Eval.h"

#include <cctype>
#include <cmath>

namespace {

// The mantissa keeps adding digits while it stays within 28 bits; further
// integer digits only scale it, further fraction digits are dropped.
constexpr unsigned kMantissaLimit = 268435455u;

// The exponent of a number is bounded: a text such as "1e99999999999" must
// neither take time nor overflow. Past this bound every value other than
// zero is already out of the double range (or zero), so the result is the
// same as with the exact exponent.
constexpr int kExponentLimit = 100000;

// Parentheses and minus signs nest at most this deep; deeper text is
// refused instead of exhausting the stack.
constexpr int kDepthLimit = 256;

const double kPowersOfTen[21] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,
                                 1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10};

bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int CEval::Evaluate(double* result, const char* text) {
    m_message.clear();
    m_success = 1;
    m_depth = 0;
    m_cursor = reinterpret_cast<const unsigned char*>(text ? text : "");
    // Only the very first character may be '='.
    if (*m_cursor == '=')
        ++m_cursor;
    NextChar();
    double value = Expression();
    if (m_success && !std::isfinite(value)) {
        m_message.clear();
        m_success = 0;
    }
    if (m_success && result)
        *result = value;
    return m_success;
}

void CEval::FailWith(const char* message) {
    m_message = message;
    m_success = 0;
}

void CEval::NextChar() {
    while (*m_cursor && std::isspace(*m_cursor))
        ++m_cursor;
    m_ch = *m_cursor;
    if (*m_cursor)
        ++m_cursor;
}

double CEval::Expression() {
    double value = Term();
    while (m_ch == '+' || m_ch == '-') {
        int op = m_ch;
        NextChar();
        double right = Term();
        value = op == '+' ? value + right : value - right;
    }
    return value;
}

double CEval::Term() {
    double value = Factor();
    while (m_ch == '*' || m_ch == '/') {
        int op = m_ch;
        NextChar();
        double right = Factor();
        if (op == '*') {
            value *= right;
        } else {
            if (right == 0.0) {
                FailWith("divide by 0");
                return value;
            }
            value /= right;
        }
    }
    return value;
}

double CEval::Factor() {
    // Any number of minus signs, blanks allowed between them; counted
    // instead of recursing so a long row of them cannot exhaust the stack.
    int negate = 0;
    while (m_ch == '-') {
        negate ^= 1;
        NextChar();
    }
    double value = Primary();
    return negate ? -value : value;
}

double CEval::Primary() {
    if (m_ch == '(') {
        if (++m_depth > kDepthLimit) {
            FailWith(") expected");
            m_ch = 0;
            return 0.0;
        }
        NextChar();
        double value = Expression();
        --m_depth;
        if (m_ch != ')') {
            m_ch = 0;
            FailWith(") expected");
            return 0.0;
        }
        NextChar();
        return value;
    }
    return Number();
}

double CEval::Number() {
    // The number starts at the look-ahead character.
    const unsigned char* p = m_ch ? m_cursor - 1 : m_cursor;
    // Blanks, control characters and bytes of 128 and above are skipped.
    while (*p && (*p <= ' ' || *p >= 128))
        ++p;
    int sign = 1;
    if (*p == '-' || *p == '+') {
        if (*p == '-')
            sign = -1;
        ++p;
    }
    if (!IsDigit(*p) && *p != '.') {
        m_message.clear();
        m_success = 0;
        m_ch = 0;
        return 0.0;
    }
    unsigned mantissa = 0;
    int exponent = 0;
    bool full = false;
    while (IsDigit(*p)) {
        if (full) {
            if (exponent < kExponentLimit)
                ++exponent;
        } else {
            mantissa = mantissa * 10u + static_cast<unsigned>(*p - '0');
            if (mantissa > kMantissaLimit)
                full = true;
        }
        ++p;
    }
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) {
            if (mantissa <= kMantissaLimit) {
                mantissa = mantissa * 10u + static_cast<unsigned>(*p - '0');
                --exponent;
            }
            ++p;
        }
    }
    if (*p == 'E' || *p == 'e') {
        ++p;
        int expSign = 1;
        if (*p == '-' || *p == '+') {
            if (*p == '-')
                expSign = -1;
            ++p;
        }
        int written = 0;
        while (IsDigit(*p)) {
            if (written < kExponentLimit)
                written = written * 10 + (*p - '0');
            ++p;
        }
        if (written > kExponentLimit)
            written = kExponentLimit;
        exponent += expSign * written;
    }
    m_cursor = p;
    NextChar();

    double value = static_cast<double>(mantissa);
    if (exponent >= -10 && exponent <= 10) {
        value *= kPowersOfTen[exponent + 10];
    } else if (exponent < -10) {
        for (int i = exponent; i < -10 && value != 0.0; ++i)
            value *= 0.1;
        value *= kPowersOfTen[0];
    } else {
        for (int i = exponent; i > 10 && std::isfinite(value); --i)
            value *= 10.0;
        value *= kPowersOfTen[20];
    }
    return sign < 0 ? -value : value;
}
