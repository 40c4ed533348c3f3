#pragma once
// A reader and writer of one section of a profile. The caller switches
// sections by assigning m_section; the settings record walks its sections
// this way so that every value name stays next to its section in the code.

#include <string>

class CProfile;

class CProfileSection {
public:
    CProfileSection(CProfile& profile, std::string section)
        : m_section(std::move(section)), m_profile(profile) {}

    int ReadInt(const std::string& name, int defaultValue) const;
    void WriteInt(const std::string& name, int value);
    std::string ReadString(const std::string& name, const std::string& defaultValue) const;
    void WriteString(const std::string& name, const std::string& value);

    // Reals are kept as text: written with "%.3f" and read like atof, both in
    // the C locale. A text that is no finite number reads as 0.0.
    double ReadReal(const std::string& name, const char* defaultText) const;
    void WriteReal(const std::string& name, double value);

    std::string m_section;

private:
    CProfile& m_profile;
};
