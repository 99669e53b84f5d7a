// Mailboxes: order, polls, the left-behind wake byte, time-outs and codes.
#include "OswrapTestSupport.h"

#include <thread>

namespace {

using OswrapMailboxTest = OswrapTest;

// The link comes first, so a received T_OSW_MSG pointer has the address of its Message and can be
// cast back.
struct Message
{
    T_OSW_MSG link;
    int value;
};

uint16_t makeMailbox(const char* name = "MBX")
{
    T_OSW_MBX_DEF def = {0, 0, name};
    uint16_t id = 0;
    EXPECT_EQ(OSW_E_OK, oswrap_AcreMbx(&id, &def));
    return id;
}

TEST_F(OswrapMailboxTest, MessagesComeOutInSendingOrder)
{
    uint16_t id = makeMailbox();
    Message m[3] = {{{nullptr}, 1}, {{nullptr}, 2}, {{nullptr}, 3}};
    // IsMsgBoxEmpty returns OSW_E_OK for an empty box and OSW_E_OBJ when messages wait. An
    // uncreated id also gives OSW_E_OK, and id 0 gives OSW_E_OBJ.
    EXPECT_EQ(OSW_E_OK, oswrap_IsMsgBoxEmpty(id));
    for (Message& x : m)
        ASSERT_EQ(OSW_E_OK, oswrap_SndMsg(id, &x.link));
    EXPECT_EQ(OSW_E_OBJ, oswrap_IsMsgBoxEmpty(id));
    // Mixed waiting and polling receives.
    const int32_t timeouts[] = {-1, 0, 100};
    for (int i = 0; i < 3; ++i) {
        T_OSW_MSG* got = nullptr;
        ASSERT_EQ(OSW_E_OK, oswrap_TrcvMsg(&got, id, timeouts[i]));
        ASSERT_NE(nullptr, got);
        EXPECT_EQ(i + 1, reinterpret_cast<Message*>(got)->value);
        EXPECT_EQ(nullptr, got->next) << "the link word is cleared when handed out";
    }
    EXPECT_EQ(OSW_E_OK, oswrap_IsMsgBoxEmpty(id));
    // The pointer starts non-null so that the time-out can be seen to write nullptr.
    T_OSW_MSG* got = &m[0].link;
    EXPECT_EQ(OSW_E_TMOUT, oswrap_TrcvMsg(&got, id, 0));
    EXPECT_EQ(nullptr, got);
}

TEST_F(OswrapMailboxTest, ReceiveAfterAPollTookTheOnlyMessageReturnsAtOnce)
{
    uint16_t id = makeMailbox();
    Message m = {{nullptr}, 9};
    ASSERT_EQ(OSW_E_OK, oswrap_SndMsg(id, &m.link));
    T_OSW_MSG* got = nullptr;
    ASSERT_EQ(OSW_E_OK, oswrap_TrcvMsg(&got, id, 0));
    auto start = std::chrono::steady_clock::now();
    // The send left its wake byte behind although the poll took the message. This wait wakes on
    // that byte, finds the box empty and reports a time-out long before 100 ms.
    EXPECT_EQ(OSW_E_TMOUT, oswrap_TrcvMsg(&got, id, 100));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
    // The byte is consumed now: the next receive waits its time.
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(OSW_E_TMOUT, oswrap_TrcvMsg(&got, id, 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST_F(OswrapMailboxTest, WaitingReceiverGetsALaterMessage)
{
    uint16_t id = makeMailbox();
    Message m = {{nullptr}, 5};
    std::atomic<T_OSW_MSG*> got{nullptr};
    std::atomic<OSW_ER> result{1};
    std::atomic<long> tid{0};
    std::thread receiver([&] {
        T_OSW_MSG* msg = nullptr;
        tid = currentThreadId();
        result = oswrap_RcvMsg(&msg, id);
        got = msg;
    });
    // The send must come after the receiver is asleep, so this test covers a wake-up rather than a
    // message already waiting.
    ASSERT_TRUE(waitUntil([&] { return tid.load() != 0 && threadSleeps(tid.load()); }));
    EXPECT_EQ(1, result.load());
    ASSERT_EQ(OSW_E_OK, oswrap_SndMsg(id, &m.link));
    receiver.join();
    EXPECT_EQ(OSW_E_OK, result.load());
    EXPECT_EQ(&m.link, got.load());
}

TEST_F(OswrapMailboxTest, DeletionForgetsMessagesAndReleasesAWaiter)
{
    uint16_t id = makeMailbox();
    std::atomic<OSW_ER> result{1};
    std::atomic<long> tid{0};
    std::thread receiver([&] {
        T_OSW_MSG* msg = nullptr;
        tid = currentThreadId();
        result = oswrap_RcvMsg(&msg, id);
    });
    ASSERT_TRUE(waitUntil([&] { return tid.load() != 0 && threadSleeps(tid.load()); }));
    EXPECT_EQ(1, result.load());
    ASSERT_EQ(OSW_E_OK, oswrap_DelMbx(id));
    receiver.join();
    // A deleted mailbox releases its waiter with OSW_E_NOEXS.
    EXPECT_EQ(OSW_E_NOEXS, result.load());

    id = makeMailbox();
    Message m = {{nullptr}, 1};
    ASSERT_EQ(OSW_E_OK, oswrap_SndMsg(id, &m.link));
    // A queued message is dropped with its mailbox, so the next mailbox starts empty.
    ASSERT_EQ(OSW_E_OK, oswrap_DelMbx(id));
    id = makeMailbox();
    EXPECT_EQ(OSW_E_OK, oswrap_IsMsgBoxEmpty(id)) << "a new mailbox at the same id is empty";
}

TEST_F(OswrapMailboxTest, IdsNamesAndCodes)
{
    T_OSW_MBX_DEF def = {0, 0, "MAILBOX"};
    expectAutomaticIds([&](uint16_t* id) { return oswrap_AcreMbx(id, &def); }, 100, 50);
    uint16_t id = 0;
    T_OSW_MSG msg = {nullptr};
    T_OSW_MSG* got = nullptr;
    struct Case
    {
        const char* what;
        OSW_ER result;
        OSW_ER expected;
    } cases[] = {
        {"CreMbx 50", oswrap_CreMbx(50, &def), OSW_E_PAR},
        {"CreMbx null", oswrap_CreMbx(2, nullptr), OSW_E_PAR},
        {"CreMbx 2", oswrap_CreMbx(2, &def), OSW_E_OK},
        {"CreMbx 2 again", oswrap_CreMbx(2, &def), OSW_E_OBJ},
        {"DelMbx 0", oswrap_DelMbx(0), OSW_E_PAR},
        {"DelMbx not created", oswrap_DelMbx(3), OSW_E_NOEXS},
        {"SndMsg 101", oswrap_SndMsg(101, &msg), OSW_E_MBXID},
        {"SndMsg not created", oswrap_SndMsg(3, &msg), OSW_E_NOEXS},
        {"SndMsgFromISR 0", oswrap_SndMsgFromISR(0), OSW_E_MBXID},
        {"SndMsgFromISR not created", oswrap_SndMsgFromISR(3), OSW_E_NOEXS},
        {"SndMsgFromISR", oswrap_SndMsgFromISR(2), OSW_E_NOSPT},
        {"TrcvMsg 0", oswrap_TrcvMsg(&got, 0, 0), OSW_E_MBXID},
        {"TrcvMsg not created", oswrap_TrcvMsg(&got, 3, 0), OSW_E_NOEXS},
        {"RcvMsg 101", oswrap_RcvMsg(&got, 101), OSW_E_MBXID},
        {"IsMsgBoxEmpty 0", oswrap_IsMsgBoxEmpty(0), OSW_E_OBJ},
        {"IsMsgBoxEmpty not created", oswrap_IsMsgBoxEmpty(3), OSW_E_OK},
        {"VinqMbx", oswrap_VinqMbx(&id, "MAILBOX"), OSW_E_OK},
        {"VinqMbx none", oswrap_VinqMbx(&id, "MAIL"), OSW_E_NONAME},
        {"destroySyncObj null", destroySyncObj(nullptr), OSW_E_PAR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.what;
    EXPECT_EQ(OSW_E_OK, oswrap_VinqMbx(&id, "MAILBOX"));
    // The lowest id named "MAILBOX" is expected, the explicit 2 below the automatic ones.
    EXPECT_EQ(2, id);
}

} // namespace
