#pragma once
// Message boxes of the program: the core's messages shown as wx message
// dialogs, with the buttons and icon the message type names.

#include "platform/Messages.h"

class CWxMessageSink : public IMessageSink {
public:
    int Show(const MessageRequest& request) override;
};

// The wx style flags of a message type (buttons, icon, default button).
long WxMessageStyle(unsigned type);
// The answer (IDOK, IDYES, ...) for the wx result of a dialog of type.
int AnswerFromWx(unsigned type, int wxResult);
