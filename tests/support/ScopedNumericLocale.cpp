/*
 * Tries locale names in order and keeps the first that writes a decimal comma, for both the
 * process and the calling thread. The object must be destroyed on the thread that made it, because
 * uselocale acts on the calling thread alone.
 */
#include "support/ScopedNumericLocale.h"

#include <clocale>
#include <cstring>

ScopedNumericLocale::ScopedNumericLocale() {
    static const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8",  "de_DE",       "fr_FR.UTF-8",
                                             "fr_FR.utf8",  "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8"};
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    m_previousGlobal = current ? current : "C";
    for (const char* name : candidates) {
        locale_t loc = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
        if (!loc)
            continue;
        // Only a locale that really writes a decimal comma proves anything.
        locale_t previous = uselocale(loc);
        bool comma = std::strcmp(localeconv()->decimal_point, ",") == 0;
        uselocale(previous);
        if (!comma || !std::setlocale(LC_NUMERIC, name)) {
            freelocale(loc);
            continue;
        }
        m_threadLocale = loc;
        m_previousThread = uselocale(loc);
        m_name = name;
        m_active = 1;
        return;
    }
}

ScopedNumericLocale::~ScopedNumericLocale() {
    if (!m_active)
        return;
    // The thread leaves the locale before it is freed, as freeing one still in use is undefined.
    uselocale(m_previousThread);
    freelocale(m_threadLocale);
    std::setlocale(LC_NUMERIC, m_previousGlobal.c_str());
}
