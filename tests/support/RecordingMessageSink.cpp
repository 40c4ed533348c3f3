/*
 * Takes the place of the current message sink from construction to destruction. Show answers from
 * the front of a queue, or with the message's first button once the queue is empty, and records
 * the request, the answer and the calling thread.
 */
#include "support/RecordingMessageSink.h"

#include <gtest/gtest.h>

RecordingMessageSink::RecordingMessageSink() : m_previous(SetMessageSink(this)) {}

RecordingMessageSink::RecordingMessageSink(std::initializer_list<int> answers)
    : m_previous(SetMessageSink(this)), m_answers(answers) {}

// Each sink puts back the one it found, so nested sinks must be destroyed in reverse order.
RecordingMessageSink::~RecordingMessageSink() {
    SetMessageSink(m_previous);
}

int RecordingMessageSink::FirstButton(unsigned type) {
    // The mask drops icon and default-button flags, so MB_YESNO combined with an icon still gives
    // IDYES.
    switch (type & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

int RecordingMessageSink::IsButtonOf(unsigned type, int answer) {
    switch (type & MB_TYPEMASK) {
        case MB_OK:
            return answer == IDOK;
        case MB_OKCANCEL:
            return answer == IDOK || answer == IDCANCEL;
        case MB_ABORTRETRYIGNORE:
            return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
        case MB_YESNOCANCEL:
            return answer == IDYES || answer == IDNO || answer == IDCANCEL;
        case MB_YESNO:
            return answer == IDYES || answer == IDNO;
        case MB_RETRYCANCEL:
            return answer == IDRETRY || answer == IDCANCEL;
        // An unknown type has no valid scripted answer, although FirstButton gives it IDOK.
        default:
            return 0;
    }
}

int RecordingMessageSink::Show(const MessageRequest& request) {
    int answer = FirstButton(request.type);
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
        // ADD_FAILURE does not stop the test: the wrong answer, say IDOK for MB_YESNO, is still
        // recorded and returned.
        if (!IsButtonOf(request.type, answer))
            ADD_FAILURE() << "scripted answer " << answer << " is not a button of message " << request.id
                          << " (type " << request.type << "): \"" << request.text << "\"";
    }
    m_shown.push_back({request, answer, std::this_thread::get_id()});
    return answer;
}

std::vector<unsigned> RecordingMessageSink::Ids() const {
    std::vector<unsigned> ids;
    for (const Shown& s : m_shown)
        ids.push_back(s.request.id);
    return ids;
}
