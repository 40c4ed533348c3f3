#pragma once
// A private print server for the duration of one test: a cupsd with its own
// configuration under a temporary folder, reached through a socket file
// (point CUPS_SERVER at Socket()). Queues are added with the CUPS tools
// through Run.

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/TempDir.h"

class PrivateCupsServer {
public:
    static constexpr const char* kLpadmin = "/usr/sbin/lpadmin";

    ~PrivateCupsServer() { Stop(); }

    // Empty when the server runs; else why it could not be started.
    // socketBackend: a CUPS "socket" backend program used where the
    // distribution's is not installed (it ships with the full CUPS package,
    // not with the daemon).
    std::string Start(const std::string& socketBackend);
    void Stop();

    // Runs a CUPS command-line tool against this server; its exit status
    // (-1 when it did not end within 120 s, a bound only against a hang) and in output what it printed.
    int Run(const std::vector<std::string>& argv, std::string& output);

    const std::string& Socket() const { return m_socket; }
    // The end of the server's error log.
    std::string Log() const;

private:
    TempDir m_dir;
    std::string m_socket;
    std::string m_log;
    pid_t m_pid = -1;
};
