/*
 * Passes each read and write on to the profile under whatever m_section holds at that moment, so
 * assigning m_section redirects the calls that follow. Reals travel through the string functions
 * as text.
 */
#include "core/ProfileSection.h"

#include <cmath>

#include "platform/NumText.h"
#include "platform/Profile.h"

int CProfileSection::ReadInt(const std::string& name, int defaultValue) const {
    return m_profile.GetProfileInt(m_section, name, defaultValue);
}

void CProfileSection::WriteInt(const std::string& name, int value) {
    m_profile.WriteProfileInt(m_section, name, value);
}

std::string CProfileSection::ReadString(const std::string& name, const std::string& defaultValue) const {
    return m_profile.GetProfileString(m_section, name, defaultValue);
}

void CProfileSection::WriteString(const std::string& name, const std::string& value) {
    m_profile.WriteProfileString(m_section, name, value);
}

// The default is text too, so a missing value takes the same parsing and finite check as a stored
// one.
double CProfileSection::ReadReal(const std::string& name, const char* defaultText) const {
    std::string text = m_profile.GetProfileString(m_section, name, defaultText);
    double value = StrToDoubleC(text.c_str());
    // A hand-edited "nan" or "inf" would otherwise reach margins and
    // tolerances; treat it like any other text that is no number.
    return std::isfinite(value) ? value : 0.0;
}

void CProfileSection::WriteReal(const std::string& name, double value) {
    // Three decimals are kept, so 0.12345 is stored as "0.123" and reads back as 0.123.
    m_profile.WriteProfileString(m_section, name, FormatC("%.3f", value));
}
