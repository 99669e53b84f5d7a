// Semaphores: id spaces, look-up by name, blocking take and release.
#include "OswrapTestSupport.h"

#include <thread>

namespace {

using OswrapSemaphoreTest = OswrapTest;

// Automatic creation hands out ids from OSW_SEM_MAX down to 50, one per call, and then OSW_E_NOID.
// Explicit creation is expected to refuse 50 with OSW_E_PAR and to accept 49 and 1. A second
// creation at an id already in use gives OSW_E_OBJ.
TEST_F(OswrapSemaphoreTest, AutomaticIdsRunFromTheTopDownTo50)
{
    T_OSW_SEM_DEF def = {0, 0, 1, "SEM"};
    expectAutomaticIds([&](uint16_t* id) { return oswrap_AcreSem(id, &def); }, OSW_SEM_MAX, 50);
    EXPECT_EQ(OSW_E_PAR, oswrap_CreSem(50, &def)) << "50 belongs to the automatic range";
    EXPECT_EQ(OSW_E_OK, oswrap_CreSem(49, &def));
    EXPECT_EQ(OSW_E_OK, oswrap_CreSem(1, &def));
    EXPECT_EQ(OSW_E_OBJ, oswrap_CreSem(1, &def));
}

// Every call runs while the table is built, in row order, against the layer the fixture just
// started. Results are only compared in the loop afterwards. No row succeeds in creating id 3, so
// the DelSem and SigSem rows on 3 meet a semaphore that does not exist or is free. 401 is expected
// to lie outside the id range.
TEST_F(OswrapSemaphoreTest, CallsCheckIdsAndState)
{
    T_OSW_SEM_DEF def = {0, 0, 1, "S"};
    uint16_t id = 0;
    // The what label names the failing row in the test output, since every row is checked by the
    // same line.
    struct Case
    {
        const char* what;
        OSW_ER result;
        OSW_ER expected;
    } cases[] = {
        {"CreSem 0", oswrap_CreSem(0, &def), OSW_E_PAR},
        {"CreSem null", oswrap_CreSem(3, nullptr), OSW_E_PAR},
        {"AcreSem null id", oswrap_AcreSem(nullptr, &def), OSW_E_PAR},
        {"AcreSem null def", oswrap_AcreSem(&id, nullptr), OSW_E_PAR},
        {"DelSem 401", oswrap_DelSem(401), OSW_E_PAR},
        {"DelSem not created", oswrap_DelSem(3), OSW_E_OBJ},
        {"WaiSem 0", oswrap_WaiSem(0), OSW_E_PAR},
        {"SigSem 401", oswrap_SigSem(401), OSW_E_PAR},
        {"TwaiSem", oswrap_TwaiSem(3), OSW_E_NOSPT},
        {"TwaiSem 0", oswrap_TwaiSem(0), OSW_E_PAR},
        {"SigSemFromISR", oswrap_SigSemFromISR(3), OSW_E_NOSPT},
        {"SigSemFromISR 401", oswrap_SigSemFromISR(401), OSW_E_PAR},
        {"VinqSem null", oswrap_VinqSem(&id, nullptr), OSW_E_PAR},
        {"VinqSem none", oswrap_VinqSem(&id, "S"), OSW_E_NONAME},
        // Releasing a lock nobody holds is refused instead of corrupting it.
        {"SigSem free", oswrap_SigSem(3), OSW_E_OBJ},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.result) << c.what;
}

// Look-up compares only the first nine characters, so both "SCPDevice..." names match "SCPDevice".
// Automatic ids count down, so ida is the top id and idb the one below it. The lower idb wins.
// Once b is deleted, a is the only match left.
TEST_F(OswrapSemaphoreTest, LookUpByNameAndDeletion)
{
    T_OSW_SEM_DEF a = {0, 0, 1, "SCPDeviceConnect"};
    T_OSW_SEM_DEF b = {0, 0, 1, "SCPDeviceSend"};
    T_OSW_SEM_DEF c = {0, 0, 1, "VSWSINT"};
    uint16_t ida = 0, idb = 0, idc = 0, found = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_AcreSem(&ida, &a));
    ASSERT_EQ(OSW_E_OK, oswrap_AcreSem(&idb, &b));
    ASSERT_EQ(OSW_E_OK, oswrap_AcreSem(&idc, &c));
    EXPECT_EQ(OSW_E_OK, oswrap_VinqSem(&found, "SCPDevice"));
    EXPECT_EQ(idb, found) << "lowest id among equal first nine characters";
    EXPECT_EQ(OSW_E_OK, oswrap_VinqSem(&found, "VSWSINT"));
    EXPECT_EQ(idc, found);
    ASSERT_EQ(OSW_E_OK, oswrap_DelSem(idb));
    EXPECT_EQ(OSW_E_OK, oswrap_VinqSem(&found, "SCPDevice"));
    EXPECT_EQ(ida, found);
    EXPECT_EQ(OSW_E_OBJ, oswrap_DelSem(idb));
}

// A semaphore defined like this one acts as a lock. The test thread holds it, a second thread
// blocks in WaiSem, and only the release lets that thread through.
TEST_F(OswrapSemaphoreTest, SecondTakerBlocksUntilRelease)
{
    T_OSW_SEM_DEF def = {0, 0, 1, "LOCK"};
    uint16_t id = 0;
    ASSERT_EQ(OSW_E_OK, oswrap_AcreSem(&id, &def));
    ASSERT_EQ(OSW_E_OK, oswrap_WaiSem(id)); // free: at once
    std::atomic<bool> taken{false};
    std::atomic<long> tid{0};
    std::thread other([&] {
        tid = currentThreadId();
        EXPECT_EQ(OSW_E_OK, oswrap_WaiSem(id));
        taken = true;
        EXPECT_EQ(OSW_E_OK, oswrap_SigSem(id));
    });
    // The other thread is checked to be asleep in the kernel, which here can only be inside
    // WaiSem, before taken is read. Without this, a thread that simply had not started yet would
    // pass the check.
    ASSERT_TRUE(waitUntil([&] { return tid.load() != 0 && threadSleeps(tid.load()); }));
    EXPECT_FALSE(taken.load());
    EXPECT_EQ(OSW_E_OBJ, oswrap_WaiSem(id)) << "taking a held lock again fails instead of hanging";
    // This release hands the lock to the blocked thread. That thread releases it in turn, so the
    // semaphore is free again before join and the fixture's stop.
    ASSERT_EQ(OSW_E_OK, oswrap_SigSem(id));
    other.join();
    EXPECT_TRUE(taken.load());
}

} // namespace
