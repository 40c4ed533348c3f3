#pragma once
// The evaluator behind the expression fields: + - * / with the usual
// precedence, unary minus, parentheses and decimal numbers with an exponent.
// A leading '=' is allowed; text after a complete expression is ignored
// ("12abc" is 12). A number keeps about ten significant digits.

#include <string>

class CEval {
public:
    CEval() = default;
    virtual ~CEval() = default;

    // 1 and the value in *result; 0 with *result untouched and the message
    // set ("divide by 0", ") expected", empty for a malformed number; a
    // result that is not finite or an expression nested too deeply also fail).
    int Evaluate(double* result, const char* text);
    const std::string& GetMessage() const { return m_message; }

private:
    void NextChar();
    double Expression();
    double Term();
    double Factor();
    double Primary();
    double Number();
    void FailWith(const char* message);

    std::string m_message;
    int m_ch = 0;  // look-ahead character
    const unsigned char* m_cursor = nullptr;
    int m_success = 0;
    int m_depth = 0;
};
