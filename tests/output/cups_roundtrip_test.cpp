// The print-queue channel against a real print server: a private cupsd
// (support/PrivateCupsServer.h) with a raw queue whose device is a TCP port
// on the loopback address that this test listens on. The bytes a QPL-1
// program writes must arrive unchanged.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "OutputTestSupport.h"
#include "output/PrintSpool.h"
#include "output/Qpl1.h"
#include "support/PrivateCupsServer.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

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
    PrivateCupsServer server;
    const std::string whyNot = server.Start(KV4_RAW_SOCKET_BACKEND);
    if (!whyNot.empty())
        GTEST_SKIP() << "no private print server for this run: " << whyNot;
    ScopedEnv cupsServer("CUPS_SERVER", server.Socket());

    LoopbackListener machine;
    ASSERT_GT(machine.Port(), 0);
    const std::string device = "socket://127.0.0.1:" + std::to_string(machine.Port());
    std::string output;
    ASSERT_EQ(
        server.Run({PrivateCupsServer::kLpadmin, "-p", "kv4mill", "-E", "-v", device, "-m", "raw"}, output),
        0)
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

// Without a print server there are no printers and no jobs, at once.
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
