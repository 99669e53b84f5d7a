// Binding, local values and refresh rules of the control base, through a minimal probe control.
#include <QThread>
#include <QWidget>

#include "AbstractController.h"
#include "FakeMemAPI.h"
#include "GuiTest.h"

namespace {

// Counts calls to updateValue so each test can check how many refreshes a step causes; tests reset
// the counter to 0 just before the step they measure.
class Probe : public QWidget, public AbstractController
{
public:
    // Detaching here is what leaves the fake memory with no registration once the control goes out
    // of scope, as DestructionUnregisters checks.
    ~Probe() override { detachFromMemory(); }
    void updateValue() override { ++refreshes; }
    int refreshes = 0;
};

class AbstractControllerTest : public GuiTest
{
protected:
    // Cell (5,1,0) gets a value inside its own range of -10..60 and a default of 3. Cell (5,1,1)
    // gets 9, so a test can tell which y the control is bound to.
    void SetUp() override
    {
        GuiTest::SetUp();
        mem.defineAddress(5, "SMD_ITEM_UID_Five");
        mem.defineAddress(7, "SMD_ITEM_UID_Seven");
        FakeMemAPI::Cell& c = mem.cell(5, 1, 0);
        c.value = 40;
        c.minimum = -10;
        c.maximum = 60;
        c.defaultValue = 3;
        mem.cell(5, 1, 1).value = 9;
    }
    FakeMemAPI mem;
};

// The name cannot resolve while there is no memory, so the address stays -1. setMemAPI then
// resolves it to 5, registers at x=1 and refreshes exactly once.
TEST_F(AbstractControllerTest, NameSetBeforeMemoryResolvesRegistersAndRefreshesOnce)
{
    Probe p;
    p.setAddressName("SMD_ITEM_UID_Five");
    p.setAddressX(1);
    EXPECT_EQ(p.address(), -1);
    p.refreshes = 0;
    p.setMemAPI(&mem);
    EXPECT_EQ(p.address(), 5);
    EXPECT_EQ(p.refreshes, 1);
    ASSERT_EQ(mem.registrationCount(&p), 1);
    const auto r = mem.registrations().front();
    EXPECT_EQ(r.address, 5);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(p.value(), 40);
    EXPECT_EQ(p.minimumValue(), -10);
    EXPECT_EQ(p.maximumValue(), 60);
    EXPECT_EQ(p.defaultValue(), 3);
}

// With no name and no address there is nothing to bind, so attaching the memory neither registers
// nor refreshes.
TEST_F(AbstractControllerTest, EmptyNameWithoutAddressDoesNotRefresh)
{
    Probe p;
    p.setMemAPI(&mem);
    EXPECT_EQ(p.refreshes, 0);
    EXPECT_EQ(mem.registrationCount(&p), 0);
}

// An unresolved name leaves the control unbound, so setValue falls back to the local value; 70
// lies inside the local range of 0..100.
TEST_F(AbstractControllerTest, UnknownNameLeavesTheControlUnbound)
{
    Probe p;
    p.setMemAPI(&mem);
    p.setAddressName("SMD_ITEM_UID_Nothing");
    EXPECT_EQ(p.address(), -1);
    EXPECT_FALSE(p.isBound());
    EXPECT_EQ(mem.registrationCount(&p), 0);
    EXPECT_TRUE(p.setValue(70));
    EXPECT_EQ(p.value(), 70);
}

// A numeric address set while there is no memory drops the earlier name. Once a memory is
// attached, setAddress(7) fills the name back in from the memory.
TEST_F(AbstractControllerTest, AddressWithoutMemoryClearsTheNameAndBindsLater)
{
    Probe p;
    p.setAddressName("SMD_ITEM_UID_Seven");
    p.setAddress(5);
    EXPECT_TRUE(p.addressName().isEmpty());
    p.setAddressX(1);
    p.setMemAPI(&mem);
    EXPECT_EQ(mem.registrationCount(&p), 1);
    EXPECT_TRUE(p.addressName().isEmpty());
    EXPECT_EQ(p.value(), 40);
    p.setAddress(7);
    EXPECT_EQ(p.addressName(), "SMD_ITEM_UID_Seven");
    ASSERT_EQ(mem.registrationCount(&p), 1);
    EXPECT_EQ(mem.registrations().front().address, 7);
}

// Each change of address, x or y re-registers the control, yet only the registration for (5,1,1)
// remains. Moving to another memory moves it there, and a null memory drops it.
TEST_F(AbstractControllerTest, RebindingKeepsExactlyOneRegistrationForTheCurrentCell)
{
    Probe p;
    p.setMemAPI(&mem);
    p.setAddress(5);
    p.setAddressX(1);
    p.setAddressY(1);
    ASSERT_EQ(mem.registrationCount(&p), 1);
    const auto r = mem.registrations().front();
    EXPECT_EQ(std::make_tuple(r.address, r.x, r.y), std::make_tuple(5, 1, 1));
    EXPECT_EQ(p.value(), 9);
    FakeMemAPI other;
    p.setMemAPI(&other);
    EXPECT_EQ(mem.registrationCount(&p), 0);
    EXPECT_EQ(other.registrationCount(&p), 1);
    p.setMemAPI(nullptr);
    EXPECT_EQ(other.registrationCount(&p), 0);
}

// With a memory attached, resetAddress clears the address, the name and x without a refresh.
// Without a memory it leaves the name, x and y as they were set.
TEST_F(AbstractControllerTest, ResetAddressUnbindsWithoutRefresh)
{
    Probe p;
    p.setMemAPI(&mem);
    p.setAddressName("SMD_ITEM_UID_Five");
    p.setAddressX(1);
    p.refreshes = 0;
    p.resetAddress();
    EXPECT_EQ(p.address(), -1);
    EXPECT_TRUE(p.addressName().isEmpty());
    EXPECT_EQ(p.addressX(), 0);
    EXPECT_EQ(p.refreshes, 0);
    EXPECT_EQ(mem.registrationCount(&p), 0);

    Probe unbound;
    unbound.setAddressName("SMD_ITEM_UID_Five");
    unbound.setAddressX(3);
    unbound.setAddressY(2);
    unbound.resetAddress();
    EXPECT_EQ(unbound.addressName(), "SMD_ITEM_UID_Five");
    EXPECT_EQ(unbound.addressX(), 3);
    EXPECT_EQ(unbound.addressY(), 2);
}

// The local range starts at 0..100, so 150 becomes 100. Lowering the maximum to 10 clips 50 to 10
// and refreshes once. A minimum of 20 above a maximum of 10 lifts the maximum, the default and the
// value to 20.
TEST_F(AbstractControllerTest, LocalRangeRules)
{
    Probe p;
    EXPECT_TRUE(p.setValue(150));
    EXPECT_EQ(p.value(), 100);

    Probe q;
    q.setValue(50);
    q.refreshes = 0;
    q.setMaximumValue(10);
    EXPECT_EQ(q.value(), 10);
    EXPECT_EQ(q.defaultValue(), 0);
    EXPECT_EQ(q.refreshes, 1);

    Probe r;
    r.setMaximumValue(10);
    r.setMinimumValue(20);
    EXPECT_EQ(r.minimumValue(), 20);
    EXPECT_EQ(r.maximumValue(), 20);
    EXPECT_EQ(r.defaultValue(), 20);
    EXPECT_EQ(r.value(), 20);

    Probe s;
    s.setDefaultValue(500);
    EXPECT_EQ(s.defaultValue(), 100);
    s.setValue(100);
    s.refreshes = 0;
    EXPECT_TRUE(s.setValue(130));
    EXPECT_EQ(s.refreshes, 0); // clipped to the unchanged value: no refresh
}

// Writing the value the cell already holds (40) makes no write. Writing 41 makes one write and two
// refreshes.
TEST_F(AbstractControllerTest, BoundWritesGoThroughTheMemory)
{
    Probe p;
    p.setMemAPI(&mem);
    p.setAddress(5);
    p.setAddressX(1);
    mem.clearLog();
    p.refreshes = 0;
    EXPECT_TRUE(p.setValue(40));
    EXPECT_TRUE(mem.writes().empty());
    EXPECT_TRUE(p.setValue(41));
    ASSERT_EQ(mem.writes().size(), 1u);
    EXPECT_EQ(mem.writes().front().value, 41);
    // The memory's own report and the write's refresh.
    EXPECT_EQ(p.refreshes, 2);
    EXPECT_EQ(p.value(), 41);
}

// A read-only cell refuses both kinds of write, and a string cell refuses numbers. Reading a
// number from a string cell returns 0 with ok false.
TEST_F(AbstractControllerTest, ReadOnlyAndStringParametersRefuseValues)
{
    mem.cell(5, 1, 0).readOnly = true;
    mem.cell(7, 0, 0).isString = true;
    Probe ro;
    ro.setMemAPI(&mem);
    ro.setAddress(5);
    ro.setAddressX(1);
    EXPECT_FALSE(ro.setValue(1));
    EXPECT_FALSE(ro.setString("1"));
    Probe text;
    text.setMemAPI(&mem);
    text.setAddress(7);
    EXPECT_FALSE(text.setValue(1));
    bool ok = true;
    EXPECT_EQ(text.value(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(mem.writes().empty());
}

// A refused write still returns true and refreshes once. The 200 is kept locally and shows up
// after resetAddress, clipped to the local maximum of 100.
TEST_F(AbstractControllerTest, RefusedWriteIsKeptLocallyAndShown)
{
    Probe p;
    p.setMemAPI(&mem);
    p.setAddress(5);
    p.setAddressX(1);
    mem.setRefuseWrites(true);
    p.refreshes = 0;
    EXPECT_TRUE(p.setValue(200));
    EXPECT_EQ(p.refreshes, 1);
    mem.setRefuseWrites(false);
    // Bound reads still come from the memory.
    EXPECT_EQ(p.value(), 40);
    p.resetAddress();
    EXPECT_EQ(p.value(), 100); // clipped to the local range
}

// Cell (5,4,0) does not exist, so each read returns the local field (12, 100, an empty string) and
// sets ok to false.
TEST_F(AbstractControllerTest, ReadsFallBackToLocalFieldsWhenTheMemoryHasNoValue)
{
    Probe p;
    p.setValue(12);
    p.setMemAPI(&mem);
    p.setAddress(5);
    p.setAddressX(4); // no such cell
    bool ok = true;
    EXPECT_EQ(p.value(&ok), 12);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.maximumValue(&ok), 100);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.string(&ok), QString());
    EXPECT_FALSE(ok);
}

// Setting the same local string again causes no refresh. The bound cell allows 8 characters, so
// "Overheads L" (11 characters) is refused.
TEST_F(AbstractControllerTest, StringsBoundAndUnbound)
{
    FakeMemAPI::Cell& name = mem.cell(7, 0, 0);
    name.isString = true;
    name.text = "Kick";
    name.maxLength = 8;
    Probe p;
    EXPECT_TRUE(p.setString("local"));
    p.refreshes = 0;
    EXPECT_TRUE(p.setString("local"));
    EXPECT_EQ(p.refreshes, 0);
    p.setMemAPI(&mem);
    p.setAddress(7);
    EXPECT_EQ(p.string(), "Kick");
    EXPECT_TRUE(p.setString("Snare"));
    EXPECT_EQ(p.string(), "Snare");
    // Too long for the item: refused, kept as the local string, still refreshed.
    p.refreshes = 0;
    EXPECT_FALSE(p.setString("Overheads L"));
    EXPECT_EQ(p.refreshes, 1);
    EXPECT_EQ(p.string(), "Snare");
    p.resetAddress();
    EXPECT_EQ(p.string(), "Overheads L");
}

// A change at (5,1,1) differs from the bound cell (5,1,0) only in y, and does not refresh the
// control.
TEST_F(AbstractControllerTest, OnlyTheControlsOwnCellRefreshesIt)
{
    Probe p;
    p.setMemAPI(&mem);
    p.setAddress(5);
    p.setAddressX(1);
    p.refreshes = 0;
    mem.changeValue(5, 1, 1, 3);
    EXPECT_EQ(p.refreshes, 0);
    mem.changeValue(5, 1, 0, 3);
    EXPECT_EQ(p.refreshes, 1);
}

// The inner scope ends the Probe, whose destructor removes its single registration.
TEST_F(AbstractControllerTest, DestructionUnregisters)
{
    {
        Probe p;
        p.setMemAPI(&mem);
        p.setAddress(5);
        EXPECT_EQ(mem.registrations().size(), 1u);
    }
    EXPECT_TRUE(mem.registrations().empty());
}

} // namespace
