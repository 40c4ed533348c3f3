/*
 * Runs a cupsd whose files all live under one temporary folder. Start lays out the folder, writes
 * two configuration files, spawns the daemon and polls its socket until a connection succeeds; Run
 * spawns tools the same way and returns what they wrote to a log file. A positive m_pid means
 * there is a daemon for Stop to end. Run and Log use the log folder that Start creates, so Start
 * comes first.
 */
#include "support/PrivateCupsServer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char kCupsd[] = "/usr/sbin/cupsd";
const char kSystemBackends[] = "/usr/lib/cups";

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// A file that cannot be opened reads as empty text, so error messages can include logs that were
// never written. With the default limit, a log of 5000 bytes gives its last 2000.
std::string Tail(const std::string& path, size_t max = 2000) {
    std::string text = ReadBytes(path);
    return text.size() > max ? text.substr(text.size() - max) : text;
}

// Starts argv with standard output and error going to logPath.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& logPath) {
    // The pointers borrow the strings of argv, which stay alive until execv has replaced the
    // child. execv does not write to them, so casting away const does no harm.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Appending keeps whatever the file already holds, which is why Run deletes its log before
        // each tool.
        const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        // With an empty standard input, a tool that asks a question reads end of file instead of
        // waiting on the terminal.
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, 0);
        // execv returns only when it fails. A program that cannot be started therefore shows up as
        // exit status 127, not as a failed Spawn, and _exit skips the exit handlers and buffered
        // output copied from the parent.
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Waits for pid at most timeoutMs; its exit status, or -1 (then killed).
int WaitFor(pid_t pid, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    // waitpid has no time limit of its own, so the loop asks without blocking every 20 ms. A
    // process ended by a signal gives -1, just like one that ran out of time.
    while (Clock::now() < deadline) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    // This wait blocks, but only briefly after SIGKILL, and it collects the process so that no
    // zombie is left.
    waitpid(pid, &status, 0);
    return -1;
}

// A real connection is tried because the socket file appears at bind, before the server listens
// and can accept anyone.
bool CanConnect(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

}  // namespace

std::string PrivateCupsServer::Start(const std::string& socketBackend) {
    if (access(kCupsd, X_OK) != 0)
        return std::string(kCupsd) + " is not installed";
    if (access(kLpadmin, X_OK) != 0)
        return std::string(kLpadmin) + " is not installed";
    const std::string root = m_dir.Path();
    m_socket = root + "/cups.sock";
    // Equality is refused too, because the terminating null needs a byte: with the 108-byte field
    // of Linux the longest accepted path has 107 characters. CanConnect relies on this, as its
    // snprintf would silently cut a longer path.
    if (m_socket.size() >= sizeof(sockaddr_un{}.sun_path))
        return "temporary folder path too long for a socket file: " + root;
    // The server's helper programs run as its unprivileged user and must
    // be able to pass through the folder.
    chmod(root.c_str(), 0711);
    for (const char* sub : {"etc", "spool", "cache", "state", "tmp", "log"})
        fs::create_directory(root + "/" + sub);

    std::string serverBin;
    if (access((std::string(kSystemBackends) + "/backend/socket").c_str(), X_OK) != 0) {
        // The daemon package brings no socket backend: a private
        // server-bin folder takes the system's helper programs and the
        // test's own socket backend.
        serverBin = root + "/bin";
        fs::create_directory(serverBin);
        fs::create_directory(serverBin + "/backend");
        for (const char* sub : {"daemon", "notifier", "filter", "driver", "cgi-bin"}) {
            const std::string target = std::string(kSystemBackends) + "/" + sub;
            if (access(target.c_str(), F_OK) == 0)
                fs::create_symlink(target, serverBin + "/" + sub);
        }
        const std::string backend = serverBin + "/backend/socket";
        std::error_code error;
        fs::copy_file(socketBackend, backend, error);
        if (error)
            return "cannot copy the test socket backend: " + error.message();
        // Mode 0700: the server runs it as root and accepts no backend
        // that others could change.
        chmod(backend.c_str(), 0700);
    }

    const std::string conf = root + "/etc/cupsd.conf";
    const std::string files = root + "/etc/cups-files.conf";
    // No login is asked for, so a tool started by Run can change queues without a password prompt
    // that nobody would answer.
    WriteText(conf, "Listen " + m_socket +
                        "\n"
                        "Browsing No\n"
                        "WebInterface No\n"
                        "LogLevel warn\n"
                        "DefaultAuthType None\n"
                        "<Location />\n  Order allow,deny\n  Allow localhost\n</Location>\n"
                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                        "</Policy>\n");
    std::string fileConf = "ServerRoot " + root + "/etc\n" + "RequestRoot " + root + "/spool\n" +
                           "CacheDir " + root + "/cache\n" + "StateDir " + root + "/state\n" + "TempDir " +
                           root + "/tmp\n" + "ErrorLog " + root + "/log/error_log\n" + "AccessLog " + root +
                           "/log/access_log\n" + "PageLog " + root + "/log/page_log\n" + "Printcap " + root +
                           "/printcap\n";
    // Without this entry the daemon keeps its built-in server-bin folder, which is right when the
    // socket backend was found there.
    if (!serverBin.empty())
        fileConf += "ServerBin " + serverBin + "\n";
    WriteText(files, fileConf);

    m_log = root + "/log/cupsd.out";
    // The option -f keeps cupsd in the foreground, so the pid from Spawn is the server itself. If
    // it detached, m_pid would name a process that had already ended.
    m_pid = Spawn({kCupsd, "-f", "-c", conf, "-s", files}, m_log);
    if (m_pid <= 0)
        return "cannot start cupsd";
    // Bounds here only keep a server or tool that never answers from hanging
    // the run: each is far above a normal run's fraction of a second, even
    // on a busy machine.
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    while (Clock::now() < deadline) {
        int status = 0;
        // Checked before connecting, so a daemon that rejects its configuration is reported at
        // once with its logs instead of after the full wait.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The process has been collected and its number may be reused, so Stop must not signal
            // it.
            m_pid = -1;
            return "cupsd exited at start:\n" + Tail(m_log) + Tail(root + "/log/error_log");
        }
        if (CanConnect(m_socket))
            return std::string();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // m_pid stays set here, so Stop, and through it the destructor, still ends the silent daemon.
    return "cupsd did not open its socket within 120 s:\n" + Tail(m_log);
}

void PrivateCupsServer::Stop() {
    // Covers a server that never started and a second Stop, such as the destructor's after an
    // explicit one.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    WaitFor(m_pid, 5000);  // kills it when it does not end
    m_pid = -1;
}

// The tool inherits this process's environment, so CUPS_SERVER must be set beforehand unless argv
// itself names the server. Standard output and error arrive mixed in one text.
int PrivateCupsServer::Run(const std::vector<std::string>& argv, std::string& output) {
    const std::string log = m_dir.File("log/tool.out");
    std::remove(log.c_str());
    const pid_t pid = Spawn(argv, log);
    const int status = pid > 0 ? WaitFor(pid, 120000) : -1;
    output = ReadBytes(log);
    return status;
}

std::string PrivateCupsServer::Log() const {
    return Tail(m_dir.File("log/error_log"));
}
