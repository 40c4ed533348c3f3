#pragma once
// Access modes of the shared data folder. It is shared by a group, never
// writable by all: the folders are setgid (new files and folders take the
// folder's group whoever makes them) and group-writable.

#include <sys/types.h>

constexpr mode_t kSharedFolderMode = 02775;
// The folder of scratch files is sticky as well: members of the group may
// add files there but cannot delete or replace each other's.
constexpr mode_t kScratchFolderMode = 03775;
constexpr mode_t kSharedFileMode = 0664;
