#pragma once
// Runs a block under a locale whose decimal separator is a comma, the way a
// German or French desktop runs the program: the process-wide C locale
// (setlocale) and the calling thread's locale both switch, and are restored
// at the end. Active() is 0 when no such locale is installed on the machine;
// tests then skip with the message of KV4_REQUIRE_COMMA_LOCALE.

#include <string>

#include <locale.h>

class ScopedNumericLocale {
public:
    ScopedNumericLocale();
    ~ScopedNumericLocale();
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

    int Active() const { return m_active; }
    const std::string& Name() const { return m_name; }

private:
    int m_active = 0;
    std::string m_name;
    std::string m_previousGlobal;
    locale_t m_threadLocale = static_cast<locale_t>(0);
    locale_t m_previousThread = static_cast<locale_t>(0);
};

#define KV4_REQUIRE_COMMA_LOCALE(scope) \
    if (!(scope).Active())              \
    GTEST_SKIP() << "no decimal-comma locale installed (scripts/install-deps generates de_DE.UTF-8)"
