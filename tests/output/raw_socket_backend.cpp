// A minimal CUPS backend for "socket://127.0.0.1:PORT" devices, used by the
// private print server of the round-trip test when the distribution's own
// socket backend is not installed. It sends the job's bytes unchanged to the
// port, then waits for the other side to close. Loopback addresses only;
// every wait is bounded.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kBackendOk = 0;
constexpr int kBackendFailed = 1;
constexpr int kWaitMs = 10000;

int Fail(const char* what) {
    std::fprintf(stderr, "ERROR: %s: %s\n", what, std::strerror(errno));
    return kBackendFailed;
}

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, kWaitMs) <= 0)
            return false;
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 1)
        return kBackendOk;  // device discovery: nothing to offer
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "Usage: %s job user title copies options [file]\n", argv[0]);
        return kBackendFailed;
    }
    const char* uri = std::getenv("DEVICE_URI");
    const std::string prefix = "socket://127.0.0.1:";
    if (!uri || std::strncmp(uri, prefix.c_str(), prefix.size()) != 0) {
        std::fprintf(stderr, "ERROR: only socket://127.0.0.1:PORT devices are served\n");
        return kBackendFailed;
    }
    const long port = std::strtol(uri + prefix.size(), nullptr, 10);
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "ERROR: bad port in %s\n", uri);
        return kBackendFailed;
    }

    const int in = argc == 7 ? open(argv[6], O_RDONLY) : 0;
    if (in < 0)
        return Fail("open");
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail("read");
        if (n == 0)
            break;
        data.append(buffer, static_cast<size_t>(n));
    }

    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return Fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS)
            return Fail("connect");
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (poll(&p, 1, kWaitMs) <= 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
            error != 0)
            return Fail("connect");
    }
    if (!SendAll(fd, data.data(), data.size()))
        return Fail("send");
    shutdown(fd, SHUT_WR);
    // Wait for the device to close its side, so that nothing is cut short.
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kWaitMs) <= 0)
            break;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
    }
    close(fd);
    std::fprintf(stderr, "INFO: sent %zu bytes\n", data.size());
    return kBackendOk;
}
