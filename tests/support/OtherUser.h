#pragma once
// Tests about who owns what: links planted by another member of the shared
// group, folders a user may read but not write. They give files to other
// users and run parts of themselves as another user, which needs root; the
// continuous-integration runs are root. As anyone else those tests skip
// themselves and say why.
//
// The other users are "nobody" (a real account on every Debian system) and,
// where a third owner is needed, kThrowawayUid: a user id that no account
// has, so nothing outside the test can own the files given to it.

#include <functional>
#include <string>
#include <sys/types.h>

constexpr uid_t kThrowawayUid = 54321;

bool IsRoot();
uid_t NobodyUid();
gid_t NobodyGid();

// Runs body in a child process that has dropped root for nobody (no
// supplementary groups) and returns what body returned. When the child
// cannot drop its rights, throws or dies, the answer starts with "child:"
// and says what happened. Only for root.
std::string RunAsNobody(const std::function<std::string()>& body);

// Gives path (never following a link) to owner and its group, or fails the
// test.
void GiveTo(const std::string& path, uid_t owner, gid_t group);
