#pragma once
// Message boxes of the core. Every message the core shows goes through the
// current message sink: the program installs one that opens real message
// boxes, tests install one that records what was shown and answers from a
// script. Texts come from the string table by number, %1..%n replaced by the
// arguments.
//
// The sink belongs to the thread that installed it (before any install: the
// thread that started the program). A message raised on a worker thread is
// held for its run and shown by that thread after the workers ended (see
// WorkerThreads.h); one raised on any other thread goes to standard error
// and gets the default answer, never to the installed sink.

#include <memory>
#include <string>
#include <vector>

// Button and icon flags of a message box.
enum : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_YESNOCANCEL = 0x03,
    MB_YESNO = 0x04,
    MB_RETRYCANCEL = 0x05,
    MB_TYPEMASK = 0x0F,
    MB_ICONERROR = 0x10,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
};

// Answers of a message box and of modal dialogs.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

struct MessageRequest {
    unsigned id = 0;    // string id, 0 for a text given directly
    std::string text;   // the final text shown
    unsigned type = MB_OK;
    std::string title;  // the box's title; empty: the program's name
};

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    // Shows the message and returns the answer (IDOK, IDYES, ...).
    virtual int Show(const MessageRequest& request) = 0;
};

// The sink in force; never null. The default writes the text to standard
// error and answers with the first button (IDOK, IDYES, IDABORT or IDRETRY).
IMessageSink& CurrentMessageSink();
// Installs a sink (not owned); null restores the default. The calling thread
// becomes the one that shows messages. Returns the previous sink.
IMessageSink* SetMessageSink(IMessageSink* sink);

// Replaces %1..%9 in text by the arguments ("%%" stays as it is).
std::string FormatText(const std::string& text, const std::vector<std::string>& args);

// Shows string id (formatted with args) through the current sink.
int ShowMessage(unsigned id, unsigned type = MB_OK, const std::vector<std::string>& args = {});
// Shows a text through the current sink.
int ShowMessageText(const std::string& text, unsigned type = MB_OK, unsigned id = 0);
// Shows a prepared request through the current sink.
int ShowMessageRequest(const MessageRequest& request);

// The answer a message of type gets where nobody can be asked: the button
// that stops (OK, Cancel, No or Abort).
int StopAnswer(unsigned type);
