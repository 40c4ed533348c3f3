#pragma once
// One model file type that an installed outside modeller can convert: its
// description and its patterns ("*.3dm;*.3ds").

#include <string>

struct tagFILE_TYPE {
    std::string description;
    std::string pattern;
};
