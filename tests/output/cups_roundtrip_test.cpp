// The print-queue channel against a real print server: a private cupsd with
// its own configuration under a temporary folder, reached through a socket
// file, with a raw queue whose device is a TCP port on the loopback address
// that this test listens on. The bytes a QPL-1 program writes must arrive
// unchanged.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "OutputTestSupport.h"
#include "output/PrintSpool.h"
#include "output/Qpl1.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kCupsd[] = "/usr/sbin/cupsd";
const char kLpadmin[] = "/usr/sbin/lpadmin";
const char kSystemBackends[] = "/usr/lib/cups";

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string Tail(const std::string& path, size_t max = 2000) {
    std::string text = ReadBytes(path);
    return text.size() > max ? text.substr(text.size() - max) : text;
}

// Starts argv with standard output and error going to logPath.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& logPath) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, 0);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Every bound below only keeps a server or tool that never answers from
// hanging the run: each is far above what a normal run takes (a fraction
// of a second), even on a busy machine.

// Waits for pid at most timeoutMs; its exit status, or -1 (then killed).
int WaitFor(pid_t pid, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (Clock::now() < deadline) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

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

// A private print server for the duration of one test.
class PrivateCupsServer {
public:
    ~PrivateCupsServer() { Stop(); }

    // Whether the print server's programs are there at all.
    static std::string Missing() {
        if (access(kCupsd, X_OK) != 0)
            return std::string(kCupsd) + " is not installed";
        if (access(kLpadmin, X_OK) != 0)
            return std::string(kLpadmin) + " is not installed";
        return std::string();
    }

    // Empty when the server runs; else why it could not be started.
    std::string Start() {
        const std::string missing = Missing();
        if (!missing.empty())
            return missing;
        const std::string root = m_dir.Path();
        m_socket = root + "/cups.sock";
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
            fs::copy_file(KV4_RAW_SOCKET_BACKEND, backend, error);
            if (error)
                return "cannot copy the test socket backend: " + error.message();
            // Mode 0700: the server runs it as root and accepts no backend
            // that others could change.
            chmod(backend.c_str(), 0700);
        }

        const std::string conf = root + "/etc/cupsd.conf";
        const std::string files = root + "/etc/cups-files.conf";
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
                               "CacheDir " + root + "/cache\n" + "StateDir " + root + "/state\n" +
                               "TempDir " + root + "/tmp\n" + "ErrorLog " + root + "/log/error_log\n" +
                               "AccessLog " + root + "/log/access_log\n" + "PageLog " + root +
                               "/log/page_log\n" + "Printcap " + root + "/printcap\n";
        if (!serverBin.empty())
            fileConf += "ServerBin " + serverBin + "\n";
        WriteText(files, fileConf);

        m_log = root + "/log/cupsd.out";
        m_pid = Spawn({kCupsd, "-f", "-c", conf, "-s", files}, m_log);
        if (m_pid <= 0)
            return "cannot start cupsd";
        const auto deadline = Clock::now() + std::chrono::seconds(kStartSeconds);
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return "cupsd exited at start:\n" + Tail(m_log) + Tail(root + "/log/error_log");
            }
            if (CanConnect(m_socket))
                return std::string();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "cupsd did not open its socket within " + std::to_string(kStartSeconds) + " s:\n" + Tail(m_log);
    }

    void Stop() {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        if (WaitFor(m_pid, 5000) == -1) {
            // WaitFor killed it.
        }
        m_pid = -1;
    }

    // Runs a CUPS command-line tool against this server.
    int Run(const std::vector<std::string>& argv, std::string& output) {
        const std::string log = m_dir.File("log/tool.out");
        std::remove(log.c_str());
        const pid_t pid = Spawn(argv, log);
        const int status = pid > 0 ? WaitFor(pid, 120000) : -1;
        output = ReadBytes(log);
        return status;
    }

    const std::string& Socket() const { return m_socket; }
    std::string Log() const { return Tail(m_dir.File("log/error_log")); }

private:
    static constexpr int kStartSeconds = 120;
    TempDir m_dir;
    std::string m_socket;
    std::string m_log;
    pid_t m_pid = -1;
};

// The machine's end of the queue: a listening socket on the loopback address.
class LoopbackListener {
public:
    LoopbackListener() {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (m_fd < 0 || bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_fd, 1) != 0)
            return;
        socklen_t length = sizeof address;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackListener() {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Port() const { return m_port; }

    // Accepts one connection and reads until the sender closes; bounded.
    bool Receive(std::string& bytes, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        auto left = [&] {
            return static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        };
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, left()) <= 0)
            return false;
        const int c = accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return false;
        char buffer[4096];
        bool done = false;
        while (left() > 0) {
            pollfd q{c, POLLIN, 0};
            if (poll(&q, 1, left()) <= 0)
                break;
            const ssize_t n = recv(c, buffer, sizeof buffer, 0);
            if (n <= 0) {
                done = n == 0;
                break;
            }
            bytes.append(buffer, static_cast<size_t>(n));
        }
        close(c);
        return done;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

void WriteProgram(CCutData& w) {
    OutputSettings& s = w.Settings();
    s.workArea = CVector(300.0, 200.0, 100.0);
    s.clearanceHeight = 20.0;
    s.approachDistance = 2.0;
    s.toolNumber = 1;
    ASSERT_EQ(w.Begin(), 1);
    ASSERT_EQ(w.MoveTo(CVector(10.0, 20.0, -1.0)), 1);
    ASSERT_EQ(w.CutTo(CVector(30.0, 20.0, -1.0)), 1);
    ASSERT_EQ(w.CutTo(CVector(30.0, 40.0, -2.5)), 1);
    ASSERT_EQ(w.Dwell(1), 1);
    ASSERT_EQ(w.End(), 1);
}

}  // namespace

TEST(PrintQueueRoundTrip, RawProgramArrivesUnchanged) {
    if (!PrivateCupsServer::Missing().empty())
        GTEST_SKIP() << "no private print server for this run: " << PrivateCupsServer::Missing();
    // Installed but not started is a failure, not a reason to skip.
    PrivateCupsServer server;
    const std::string whyNot = server.Start();
    ASSERT_TRUE(whyNot.empty()) << whyNot;
    ScopedEnv cupsServer("CUPS_SERVER", server.Socket());

    LoopbackListener machine;
    ASSERT_GT(machine.Port(), 0);
    const std::string device = "socket://127.0.0.1:" + std::to_string(machine.Port());
    std::string output;
    ASSERT_EQ(server.Run({kLpadmin, "-p", "kv4mill", "-E", "-v", device, "-m", "raw"}, output), 0)
        << output << server.Log();

    // What the writer produces, for comparison.
    CMemoryStream expected;
    {
        CQpl1 w;
        w.SetStream(&expected);
        WriteProgram(w);
    }
    ASSERT_FALSE(expected.text.empty());

    // A document dropped before it was closed (a write or the program tail
    // failed) is cancelled: none of its bytes may reach the machine, so the
    // first connection the machine sees must carry the complete program.
    {
        CPrintSpool unfinished;
        unfinished.SetPrinterName("kv4mill");
        ASSERT_EQ(unfinished.Open("KV4 unfinished"), 1) << server.Log();
        ASSERT_EQ(unfinished.WriteString(";;^IN;!MC0;\nV85.0;^PR;Z0,0,10000;^PA;\n!MC1;\n"), 1);
    }

    CPrintSpool spool;
    spool.SetPrinterName("kv4mill");
    ASSERT_EQ(spool.Open("KV4 round trip"), 1) << server.Log();
    {
        CQpl1 w;
        w.SetStream(&spool);
        WriteProgram(w);
    }
    ASSERT_EQ(spool.Close(), 1) << server.Log();

    std::string received;
    EXPECT_TRUE(machine.Receive(received, 120000)) << server.Log();
    EXPECT_EQ(received, expected.text) << server.Log();

    // The queue is listed by the printer system.
    PrinterInfo info;
    EXPECT_EQ(PrinterSystem().GetPrinterInfo("kv4mill", info), 1);
    EXPECT_EQ(info.port, device);
}

// Without a print server there are no printers and no jobs, at once. The
// bound is far above the milliseconds this takes: it catches a client that
// waits out its connection retries, which the user would see as a hang.
TEST(PrintQueueRoundTrip, NoServerMeansNoPrinters) {
    TempDir dir;
    ScopedEnv cupsServer("CUPS_SERVER", dir.File("no-server.sock"));
    const auto start = Clock::now();
    EXPECT_TRUE(PrinterSystem().EnumPrinters().empty());
    EXPECT_EQ(PrinterSystem().GetDefaultPrinter(), "");
    CPrintSpool spool;
    spool.SetPrinterName("kv4mill");
    EXPECT_EQ(spool.Open("Doc"), 0);
    EXPECT_EQ(spool.WriteString("A;\n"), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
}
