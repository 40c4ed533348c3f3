/*
 * Runs a test body with another user's rights by forking: the child gives up root, calls the body
 * and writes the returned string into a pipe, while the parent reads to end of file and then reaps
 * the child. The string is the only result that comes back, because whatever the body changes in
 * memory stays in the child.
 */
#include "support/OtherUser.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

bool IsRoot() {
    return ::geteuid() == 0;
}

uid_t NobodyUid() {
    const passwd* pw = ::getpwnam("nobody");
    return pw ? pw->pw_uid : 65534;
}

gid_t NobodyGid() {
    const passwd* pw = ::getpwnam("nobody");
    return pw ? pw->pw_gid : 65534;
}

namespace {

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

std::string RunAsNobody(const std::function<std::string()>& body) {
    const uid_t uid = NobodyUid();
    const gid_t gid = NobodyGid();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "child: no pipe";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return "child: no fork";
    }
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string answer;
        // The order matters: changing groups needs root, so both group calls come before setuid
        // gives root away.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() != uid) {
            answer = "child: cannot become nobody";
        } else {
            try {
                answer = body();
            } catch (const std::exception& e) {
                answer = std::string("child: ") + e.what();
            }
        }
        WriteAll(pipeFds[1], answer);
        ::close(pipeFds[1]);
        ::_exit(0);  // nothing of the parent's (test results, files) is touched on the way out
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[4096];
    // The pipe is drained before waitpid. An answer larger than the pipe's buffer would otherwise
    // block the child in write while the parent waited for it to exit.
    for (;;) {
        ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means end of file, which comes only after every write end is closed, the parent's
        // own copy included.
        if (n <= 0)
            break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child: died (" + answer + ")";
    return answer;
}

void GiveTo(const std::string& path, uid_t owner, gid_t group) {
    ASSERT_EQ(::lchown(path.c_str(), owner, group), 0) << path << ": " << std::strerror(errno);
}
