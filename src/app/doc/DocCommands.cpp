#include "app/doc/DocCommands.h"

const tagDOCCOMMAND* DocCommandMap(std::size_t* count) {
    if (count)
        *count = 0;
    return nullptr;
}
const tagDOCCOMMAND* FindDocCommand(unsigned) {
    return nullptr;
}
