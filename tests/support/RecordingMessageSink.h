#pragma once
// A message sink for tests: installs itself for its lifetime (restoring the
// previous sink afterwards), records every message and answers from a script.
// Without a scripted answer a message gets its first button (IDOK, IDYES,
// IDABORT or IDRETRY). A scripted answer that is not one of the message's
// buttons fails the running test: the script and the code disagree.

#include <deque>
#include <initializer_list>
#include <thread>
#include <vector>

#include "platform/Messages.h"

class RecordingMessageSink : public IMessageSink {
public:
    struct Shown {
        MessageRequest request;
        int answer = 0;
        std::thread::id thread;  // the thread that showed it
    };

    RecordingMessageSink();
    explicit RecordingMessageSink(std::initializer_list<int> answers);
    ~RecordingMessageSink() override;
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    // Appends answers for the next messages, in order.
    void Answer(int answer) { m_answers.push_back(answer); }
    void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    size_t AnswersLeft() const { return m_answers.size(); }

    int Show(const MessageRequest& request) override;

    const std::vector<Shown>& Messages() const { return m_shown; }
    std::vector<unsigned> Ids() const;  // string ids in the order shown
    size_t Count() const { return m_shown.size(); }
    void Clear() { m_shown.clear(); }

    // The first button of a message type (the default answer).
    static int FirstButton(unsigned type);
    // 1 when answer is one of the buttons of type.
    static int IsButtonOf(unsigned type, int answer);

private:
    IMessageSink* m_previous;
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
};
