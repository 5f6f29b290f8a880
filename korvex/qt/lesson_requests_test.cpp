/*
 * Exercises both ends of the weak-key request over a real local socket, with a temporary runtime
 * folder and a temporary practice folder for each test. The server reads and answers from the
 * event loop of the thread that made it, so a blocking client can't share that thread. The fixture
 * therefore puts the client on a second thread and pumps events on the test's own until the client
 * is done.
 */
#include "lesson_requests.h"

#include "trainer_testing/application_environment.h"
#include "trainer_testing/temp_folder.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace korvex {
namespace {

class LessonRequestTest : public ::testing::Test {
protected:
    // The socket's path is worked out from this variable at each call, so it has to be set before
    // a test makes a server or sends a request.
    LessonRequestTest() { setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1); }
    ~LessonRequestTest() override { unsetenv("XDG_RUNTIME_DIR"); }

    // Runs `peer` on a thread of its own, as another process would, while this thread's event loop
    // serves the requests; and then the calls the server posted.
    static void WhileServing(const std::function<void()>& peer)
    {
        // Written by the peer's thread and polled by this one, hence atomic. What the peer
        // captures by reference is read only after the join.
        std::atomic<bool> done = false;
        std::thread thread([&] {
            peer();
            done = true;
        });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 10'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        thread.join();
        // The server answers before its zero timer runs the callback, so the peer can be done
        // while that call is still pending; these passes let it run.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // The bytes a peer sends, and what it hears back before the server lets it go.
    QByteArray Send(const QByteArray& bytes)
    {
        QByteArray answer;
        WhileServing([&] {
            QLocalSocket socket;
            socket.connectToServer(LessonRequestSocket(folder.path().string()));
            if (!socket.waitForConnected(2000)) return;
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(3000))
                answer += socket.readAll();
            // The server closes right after its answer, so the loop can end with bytes still
            // buffered.
            answer += socket.readAll();
        });
        return answer;
    }

    trainer_testing::TempFolder runtime;
    trainer_testing::TempFolder folder;
};

TEST_F(LessonRequestTest, OnlyTheOneWordAsksForTheLesson)
{
    int asked = 0;
    const LessonRequestServer server(folder.path().string(), [&asked] { ++asked; });
    ASSERT_TRUE(server.listening());
    struct Case {
        QByteArray sent;
        bool taken;
    };
    // The 200 bytes hold no line feed: the server's first read takes at most 65, which is over its
    // limit of 64, and it lets the peer go unanswered.
    const Case cases[] = {
        {"hello\n", false},       {"WEAK-KEYS\n", false},        {"weak-keys \n", false},
        {"\nweak-keys\n", false}, {QByteArray(200, 'w'), false}, {"weak-keys\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.left(20).toStdString());
        const int before = asked;
        EXPECT_EQ(Send(c.sent), c.taken ? QByteArray("ok\n") : QByteArray());
        EXPECT_EQ(asked - before, c.taken ? 1 : 0);
    }
    bool taken = false;
    WhileServing([&] { taken = SendWeakKeysRequest(folder.path().string()); });
    EXPECT_TRUE(taken);
    // One from the last case and one from SendWeakKeysRequest.
    EXPECT_EQ(asked, 2);
}

TEST_F(LessonRequestTest, EachFolderHasItsSocketOfTheUserAlone)
{
    const std::string path = folder.path().string();
    std::filesystem::create_directory(folder.path() / "other");
    std::filesystem::create_directory_symlink(folder.path(), runtime.path() / "link");
    const QString socket = LessonRequestSocket(path);
    EXPECT_TRUE(socket.startsWith(QString::fromStdString(runtime.path().string()) + QStringLiteral("/korvex-")));
    // A trailing slash and a symlink both resolve to the same canonical path, hence the same hash.
    EXPECT_EQ(LessonRequestSocket(path + "/"), socket);
    EXPECT_EQ(LessonRequestSocket((runtime.path() / "link").string()), socket);
    EXPECT_NE(LessonRequestSocket((folder.path() / "other").string()), socket);

    const LessonRequestServer server(path, [] {});
    ASSERT_TRUE(server.listening());
    const auto permissions = std::filesystem::status(socket.toStdString()).permissions();
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(LessonRequestTest, NoneTakesTheRequestWithoutARunningTrainerOrARuntimeFolder)
{
    // No socket exists here, so connecting fails without waiting out the 200 ms.
    EXPECT_FALSE(SendWeakKeysRequest(folder.path().string(), 200));
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(LessonRequestSocket(folder.path().string()).isEmpty());
    const LessonRequestServer server(folder.path().string(), [] {});
    EXPECT_FALSE(server.listening());
}

} // namespace
} // namespace korvex
