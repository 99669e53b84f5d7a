// Value observers: registration, fan-out per element, follow-up notifications, changes made inside a
// notification, and values reported by the processor.
#include <gtest/gtest.h>

#include <memory>

#include "RecordingDeviceModel.h"
#include "RecordingValueObserver.h"
#include "VeskMemAPI.h"

namespace {

using Cell = RecordingValueObserver::Cell;

// gtest creates a new fixture for each test, so registrations never carry over between tests.
class Observers : public ::testing::Test
{
protected:
    VeskMemAPI api;
};

// Registering the same observer twice for one item and x gives two calls per change. For item 96,
// a change at element 2 notifies elements 0 through 3 in order. Each unregister removes one
// registration and returns true; it returns false once none is left or the pair was never
// registered.
TEST_F(Observers, RegistrationCountsAndElements)
{
    RecordingValueObserver twice, eq, scalar;
    api.registerValueObserver(&twice, 113, 2, 0);
    api.registerValueObserver(&twice, 113, 2, 5); // y is not part of the registration
    api.registerValueObserver(&eq, 96, 0, 3);
    api.registerValueObserver(&scalar, 112, 1, 0);

    ASSERT_TRUE(api.setValue(113, 2, 0, 100));
    EXPECT_EQ(twice.calls(), (std::vector<Cell>{{113, 2, 0}, {113, 2, 0}}));
    ASSERT_TRUE(api.setValue(96, 0, 2, 10));
    EXPECT_EQ(eq.calls(), (std::vector<Cell>{{96, 0, 0}, {96, 0, 1}, {96, 0, 2}, {96, 0, 3}}));
    ASSERT_TRUE(api.setValue(112, 1, 0, 0));
    EXPECT_EQ(scalar.calls(), (std::vector<Cell>{{112, 1, 0}}));

    twice.clear();
    EXPECT_TRUE(api.unregisterValueObserver(&twice, 113, 2, 0));
    ASSERT_TRUE(api.setValue(113, 2, 0, 101));
    EXPECT_EQ(twice.count(), 1u);
    EXPECT_TRUE(api.unregisterValueObserver(&twice, 113, 2, 0));
    EXPECT_FALSE(api.unregisterValueObserver(&twice, 113, 2, 0));
    EXPECT_FALSE(api.unregisterValueObserver(&eq, 113, 5, 0));

    // Other channels and unchanged values notify nothing.
    scalar.clear();
    // A write to a different x and a rewrite of an unchanged value must both stay silent.
    ASSERT_TRUE(api.setValue(112, 2, 0, 0));
    ASSERT_TRUE(api.setValue(112, 1, 0, 0));
    EXPECT_EQ(scalar.count(), 0u);
}

TEST_F(Observers, NullRegistrationsAreSkipped)
{
    RecordingValueObserver o;
    // The null entry must be ignored during the walk, and o must still receive exactly one call.
    api.registerValueObserver(nullptr, 113, 0, 0);
    api.registerValueObserver(&o, 113, 0, 0);
    ASSERT_TRUE(api.setValue(113, 0, 0, 5));
    EXPECT_EQ(o.count(), 1u);
}

// Only inputs 3 and 17 have item 126 set to 2. The later write to item 122 must notify item-127
// observers for those two inputs alone.
TEST_F(Observers, LfeTrimAlsoNotifiesLfeInputs)
{
    std::vector<std::unique_ptr<RecordingValueObserver>> trims;
    for (int in = 0; in < 32; ++in) {
        trims.push_back(std::make_unique<RecordingValueObserver>());
        api.registerValueObserver(trims.back().get(), 127, in, 0);
    }
    ASSERT_TRUE(api.setValue(126, 3, 0, 2));
    ASSERT_TRUE(api.setValue(126, 17, 0, 2));
    // Calls caused by the setup writes are dropped, so only the item-122 write is counted.
    for (auto& t : trims) {
        t->clear();
    }
    ASSERT_TRUE(api.setValue(122, 0, 0, -30));
    for (int in = 0; in < 32; ++in) {
        EXPECT_EQ(trims[static_cast<std::size_t>(in)]->count(), (in == 3 || in == 17) ? 1u : 0u) << in;
    }
}

TEST_F(Observers, PatchTextsFollowTheirLabels)
{
    // Channel strip 0 input from Dante 10, insert return from Analog 2, output Dante 5 carries matrix out 1.
    ASSERT_TRUE(api.setValue(152, 0, 0, 25 + 9));
    ASSERT_TRUE(api.setValue(154, 0, 0, 2));
    ASSERT_TRUE(api.setValue(168, 4, 0, 144));
    RecordingValueObserver strip, insert, dante;
    api.registerValueObserver(&strip, 152, 0, 0);
    api.registerValueObserver(&insert, 154, 0, 0);
    api.registerValueObserver(&dante, 168, 4, 0);

    // EXPECT_GE allows more than one refresh per label change; the other two patches must stay
    // silent.
    ASSERT_TRUE(api.setString(161, 4, 0, "Any Dante")); // another Dante input: still refreshes
    EXPECT_GE(strip.count(), 1u);
    EXPECT_EQ(insert.count(), 0u);
    EXPECT_EQ(dante.count(), 0u);
    strip.clear();
    ASSERT_TRUE(api.setString(159, 1, 0, "Analog"));
    EXPECT_EQ(strip.count(), 0u);
    EXPECT_EQ(insert.count(), 1u);
    // The Dante output patch holds 144, which PortLabels showed reads item 12 element 0. Renaming
    // that label therefore refreshes it.
    ASSERT_TRUE(api.setString(12, 0, 0, "Out"));
    EXPECT_EQ(dante.count(), 1u);
}

TEST_F(Observers, SampleRateAndOutLevelFollowUps)
{
    RecordingValueObserver delay, spl;
    api.registerValueObserver(&delay, 139, 31, 0);
    api.registerValueObserver(&spl, 31, 0, 0);
    ASSERT_TRUE(api.setValue(28, 0, 0, 300));
    EXPECT_EQ(spl.count(), 1u);
    // Writing the opposite of the current value guarantees a change whatever the default is.
    ASSERT_TRUE(api.setValue(177, 0, 0, api.getValue(177, 0, 0, nullptr) == 0 ? 1 : 0));
    EXPECT_GE(delay.count(), 1u);
}

// Observers may register or unregister, themselves or others, while a notification runs.
TEST_F(Observers, ChangesToTheListDuringANotification)
{
    RecordingValueObserver a, b, c, late;
    // a removes itself after its first element, and removes c; b adds late.
    a.onUpdate = [&](int, int, int y) {
        if (y == 0) {
            api.unregisterValueObserver(&a, 96, 0, 0);
            api.unregisterValueObserver(&c, 96, 0, 0);
        }
    };
    b.onUpdate = [&](int, int, int y) {
        if (y == 3) {
            api.registerValueObserver(&late, 96, 0, 0);
        }
    };
    api.registerValueObserver(&a, 96, 0, 0);
    api.registerValueObserver(&b, 96, 0, 0);
    api.registerValueObserver(&c, 96, 0, 0);
    // Changing element 1 fans out over elements 0 to 3, so each observer that stays hears four
    // calls.
    ASSERT_TRUE(api.setValue(96, 0, 1, 30));
    EXPECT_EQ(a.count(), 1u); // stopped once it left
    EXPECT_EQ(b.count(), 4u); // not skipped although the list shrank before it
    EXPECT_EQ(c.count(), 0u); // removed before its turn
    EXPECT_EQ(late.count(), 0u); // joined during the walk: hears the next change
    ASSERT_TRUE(api.setValue(96, 0, 1, 31));
    EXPECT_EQ(late.count(), 4u);
    EXPECT_EQ(a.count(), 1u);
}

TEST_F(Observers, WritesInsideANotificationNotifyNested)
{
    RecordingValueObserver writer, follower;
    // The nested setValue notifies follower synchronously, before the outer setValue returns.
    writer.onUpdate = [&](int, int x, int) { api.setValue(113, x + 1, 0, 50); };
    api.registerValueObserver(&writer, 113, 0, 0);
    api.registerValueObserver(&follower, 113, 1, 0);
    ASSERT_TRUE(api.setValue(113, 0, 0, 10));
    EXPECT_EQ(follower.count(), 1u);
    EXPECT_EQ(api.getValue(113, 1, 0, nullptr), 50);
}

// SetUp connects the recording model and TearDown disconnects it, so each test runs with its own
// model attached.
class ProcessorReports : public Observers
{
protected:
    void SetUp() override { api.connectDeviceModel(&model); }
    void TearDown() override { api.disconnectDeviceModel(); }

    RecordingDeviceModel model;
};

TEST_F(ProcessorReports, ValuesAreStoredNotifiedAndNotEchoed)
{
    RecordingValueObserver o;
    api.registerValueObserver(&o, 113, 4, 0);
    // Calls recorded earlier are dropped, so the later check sees only what the fed value caused.
    model.clearCalls();
    model.feedValue(113, 4, 0, -300); // stored units: no conversion
    EXPECT_EQ(api.getValue(113, 4, 0, nullptr, false), -300);
    EXPECT_EQ(o.count(), 1u);
    // A value reported by the processor must not be sent back to it, yet it still marks the memory
    // dirty.
    EXPECT_TRUE(model.calls("setValue").empty());
    EXPECT_TRUE(api.isDirty());

    o.clear();
    model.feedValue(113, 4, 0, -300); // unchanged
    EXPECT_EQ(o.count(), 0u);
    model.feedValue(113, 4, 0, 5000); // out of range: clipped like any write
    EXPECT_EQ(api.getValue(113, 4, 0, nullptr, false), 120);
}

// The value is written first and the observer registered afterwards, so only the report is
// counted. At addresses 0 and 13, a report equal to the stored 1 still notifies once. A report of
// 0 equal to the stored 0 at address 0, or of 1 at address 6, notifies nothing.
TEST_F(ProcessorReports, SourceSelectionAlwaysNotifies)
{
    const struct
    {
        int address, stored, reported;
        std::size_t calls;
    } cases[] = {{0, 1, 1, 1}, {13, 1, 1, 1}, {0, 0, 0, 0}, {6, 1, 1, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(api.setValue(c.address, 2, 0, c.stored));
        RecordingValueObserver o;
        api.registerValueObserver(&o, c.address, 2, 0);
        model.feedValue(c.address, 2, 0, c.reported);
        EXPECT_EQ(o.count(), c.calls) << c.address;
        EXPECT_EQ(api.getValue(c.address, 2, 0, nullptr), c.reported);
        // The observer is unregistered before it goes out of scope at the end of the iteration.
        api.unregisterValueObserver(&o, c.address, 2, 0);
    }
}

TEST_F(ProcessorReports, TextsAndRefusals)
{
    RecordingValueObserver o;
    api.registerValueObserver(&o, 172, 5, 0);
    model.feedString(172, 5, 0, "Talk");
    EXPECT_EQ(api.getString(172, 5, 0, nullptr), "Talk");
    // One reported text yields 17 notifications to the element-5 observer. An 18-character text is
    // dropped, leaving the old one.
    EXPECT_EQ(o.count(), 17u);
    model.feedString(172, 5, 0, std::string(18, 'x')); // too long: ignored
    EXPECT_EQ(api.getString(172, 5, 0, nullptr), "Talk");
    EXPECT_TRUE(model.calls("setString").empty());

    // A value the model does not hold, an address beyond the items, another model: nothing happens.
    api.updateValue(&model, 113, 6, 0);
    RecordingDeviceModel other;
    other.feedValue(113, 6, 0, 77);
    api.updateValue(&other, 113, 6, 0);
    EXPECT_NE(api.getValue(113, 6, 0, nullptr, false), 77);
    // Reports for addresses past the items or below zero carry no expectation; the test only needs
    // these calls to return.
    model.feedValue(200, 0, 0, 1);
    model.feedValue(-1, 0, 0, 1);
}

TEST_F(ProcessorReports, ReportAfterDisconnectChangesNothing)
{
    const int before = api.getValue(113, 0, 0, nullptr, false);
    // TearDown disconnects again afterwards, so a second disconnect must be harmless.
    api.disconnectDeviceModel();
    model.feedValue(113, 0, 0, before - 10);
    EXPECT_EQ(api.getValue(113, 0, 0, nullptr, false), before);
}

} // namespace
