// Worker threads never reach the user themselves: what they raise is held
// for the run and shown by the thread that owns the sinks after the join.

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Messages.h"
#include "platform/Trace.h"
#include "platform/WorkerThreads.h"
#include "support/RecordingMessageSink.h"

namespace {

struct Raised {
    unsigned id;
    std::string text;
    unsigned type;
};

// Each raise runs on a worker of its own, one after the other, all in one
// run. Returns the answers the workers got.
std::vector<int> RaiseOnWorkers(CWorkerThreads& pool, const std::vector<Raised>& raises) {
    std::vector<int> answers(raises.size(), -1);
    for (size_t i = 0; i < raises.size(); ++i) {
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        EXPECT_EQ(1, pool.Start([&, i] {
            answers[i] = ShowMessageText(raises[i].text, raises[i].type, raises[i].id);
            done.set_value();
        }));
        finished.wait();
    }
    return answers;
}

TEST(WorkerThreads, AWorkersMessageIsShownOnceByTheOwnerAfterTheJoin) {
    const Raised memory{61446, "Out of memory.", MB_OK | MB_ICONERROR};
    const Raised other{20700, "Another failure.", MB_OK | MB_ICONEXCLAMATION};
    struct Case {
        const char* name;
        std::vector<Raised> raises;
        int shown;  // 0 none, else 1 + index into raises of the one shown
    };
    const Case cases[] = {
        {"nothing raised", {}, 0},
        {"one message", {memory}, 1},
        {"every worker fails the same way", {memory, memory, memory}, 1},
        {"the first one wins", {other, memory}, 1},
        {"a plain text", {{0, "Text of its own.", MB_OK}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessageSink sink;
        CWorkerThreads pool;
        const std::vector<int> answers = RaiseOnWorkers(pool, c.raises);
        // The workers finished; nothing has reached the sink yet.
        EXPECT_EQ(0u, sink.Count());
        for (int answer : answers)
            EXPECT_EQ(IDOK, answer);
        EXPECT_EQ(c.shown ? 1 : 0, pool.Join());
        ASSERT_EQ(c.shown ? 1u : 0u, sink.Count());
        if (c.shown) {
            const Raised& expected = c.raises[static_cast<size_t>(c.shown - 1)];
            const RecordingMessageSink::Shown& shown = sink.Messages()[0];
            EXPECT_EQ(expected.id, shown.request.id);
            EXPECT_EQ(expected.text, shown.request.text);
            EXPECT_EQ(expected.type, shown.request.type);
            EXPECT_EQ(std::this_thread::get_id(), shown.thread);
        }
        // Shown once: a second join and the end of the run add nothing.
        EXPECT_EQ(0, pool.Join());
        EXPECT_EQ(c.shown ? 1u : 0u, sink.Count());
    }
}

TEST(WorkerThreads, TheOwnerShowsItsOwnMessagesAtOnceAndNestedRunsPassTheirsOn) {
    RecordingMessageSink sink;
    CWorkerThreads pool;
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ASSERT_EQ(1, pool.Start([&] {
        // A run of this worker's own: its join hands the message on to the
        // outer run instead of showing it here.
        CWorkerThreads inner;
        inner.Start([] { ShowMessage(61446, MB_OK | MB_ICONERROR); });
        EXPECT_EQ(1, inner.Join());
        started.set_value();
        released.wait();
    }));
    started.get_future().wait();
    EXPECT_EQ(0u, sink.Count());
    EXPECT_EQ(IDYES, ShowMessageText("Go on?", MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(1u, sink.Count());
    release.set_value();
    EXPECT_EQ(1, pool.Join());
    ASSERT_EQ(2u, sink.Count());
    EXPECT_EQ(61446u, sink.Messages()[1].request.id);
    EXPECT_EQ("Out of memory.", sink.Messages()[1].request.text);
    EXPECT_EQ(std::this_thread::get_id(), sink.Messages()[1].thread);
}

// Nobody can answer on a worker: a question there is a programming error.
// A release build holds it like any other message and stops the worker's
// work with the answer that stops.
TEST(WorkerThreadsDeathTest, AWorkerCannotAskAQuestion) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        unsigned type;
        int answer;
    };
    const Case cases[] = {
        {MB_OKCANCEL, IDCANCEL},    {MB_YESNO | MB_ICONQUESTION, IDNO}, {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDABORT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.answer, StopAnswer(c.type));
        RecordingMessageSink sink;
        std::vector<int> answers;
        auto ask = [&] {
            CWorkerThreads pool;
            answers = RaiseOnWorkers(pool, {{20700, "Replace it?", c.type}});
        };
        EXPECT_DEBUG_DEATH(ask(), "cannot ask");
#ifdef NDEBUG
        ASSERT_EQ(1u, answers.size());
        EXPECT_EQ(c.answer, answers[0]);
        // Shown after the join (the end of the run) with its own buttons.
        ASSERT_EQ(1u, sink.Count());
        EXPECT_EQ(c.type, sink.Messages()[0].request.type);
#endif
    }
}

TEST(WorkerThreads, AThreadOutsideAnyRunNeverReachesTheInstalledSink) {
    RecordingMessageSink sink;
    int answer = 0;
    testing::internal::CaptureStderr();
    std::thread loose([&] { answer = ShowMessageText("Retry?", MB_RETRYCANCEL, 20700); });
    loose.join();
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, sink.Count());
    EXPECT_EQ(IDCANCEL, answer);
    EXPECT_NE(std::string::npos, written.find("Retry?")) << written;
}

}  // namespace
