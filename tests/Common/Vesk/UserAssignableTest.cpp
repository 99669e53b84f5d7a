// User-assignable key functions: the 20 types, invalid codes, lamps and their refresh, and keys replaced
// while they are in use.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <typeinfo>

#include "ISceneManager.h"
#include "ISnapshotManager.h"
#include "RecordingDeviceModel.h"
#include "RecordingValueObserver.h"
#include "UACueMute.h"
#include "UACustomFunction.h"
#include "UAFunctionFactory.h"
#include "UAGenericFunction.h"
#include "UAHeadphoneMute.h"
#include "UAHeadphoneSource.h"
#include "UAHeadphoneSourceSum.h"
#include "UAIIRFilterChange.h"
#include "UALFEFilter.h"
#include "UALFETrim.h"
#include "UAMainMonitorSoloMute.h"
#include "UAMainMonitorSoloMuteMode.h"
#include "UAOSCSource.h"
#include "UARTBStatus.h"
#include "UASLSMute.h"
#include "UASnapshotRecall.h"
#include "UASpeakerSelect.h"
#include "UATBDestination.h"
#include "UAVoiceOver.h"
#include "UAVoiceOverStatus.h"
#include "UAVoiceOverThrough.h"
#include "UserAssignable.h"
#include "VeskMemAPI.h"

namespace {

// Both cells take the key number as x: kFunctionCode holds a key's code, and kKey reads the key's
// lamp and, when written, operates the key.
constexpr int kFunctionCode = 171;
constexpr int kKey = 200;

// Puts the type in the upper 16 bits and the index in the lower. For example, code(2, 3) is
// 0x20003, the same value as (2 << 16) + 3. The shift is done on unsigned values so that large
// types cannot overflow a signed int.
int code(int type, int index)
{
    return static_cast<int>(static_cast<unsigned>(type) << 16 | static_cast<unsigned>(index));
}

// Returns the dynamic type of the key's function, or null when the key has no holder or no
// function, so tests can compare it with &typeid of a class.
const std::type_info* functionClass(VeskMemAPI& api, int key)
{
    UserAssignable* holder = api.getUserAssignable(key);
    const UAFunction* function = holder != nullptr ? holder->function() : nullptr;
    if (function == nullptr) {
        return nullptr;
    }
    return &typeid(*function);
}

// ok reports whether the read succeeded. A key without a holder answers 0 with ok false.
int lamp(VeskMemAPI& api, int key, bool* ok = nullptr)
{
    return api.getValue(kKey, key, 0, ok);
}

// One row per type: the code, the cell the key acts on (y 0), a value stored there first, the value the key
// is operated with, then the cell and the lamp afterwards.
struct TypeCase
{
    int type;
    int index;
    const std::type_info* cls;
    int address;
    // The x of the cell. For types 3, 6, 12 and 16 it is 0 whatever the index, so those keys share
    // a single cell.
    int x;
    int before;
    int pressed;
    int after;
    int lampAfter;
    // The value param() returns: the code's index, except for types 3 and 16, where it is 0. The
    // factory test uses this to tell which types build with index 0.
    int param;
};

// Type 18 has no row because its function has no cell. For example, the type 6 row with index 1
// sets (119, 0) to 2 when pressed, while the type 12 row with index 5 sets (55, 0) to 5.
const TypeCase kTypes[] = {
    {1, 2, &typeid(UACustomFunction), 0, 2, 0, 1, 1, 1, 2},
    {2, 3, &typeid(UAHeadphoneSource), 13, 3, 0, 1, 1, 1, 3},
    {3, 7, &typeid(UAHeadphoneSourceSum), 14, 0, 0, 1, 1, 1, 0},
    {4, 5, &typeid(UAMainMonitorSoloMute), 42, 5, 0, 1, 1, 1, 5},
    {5, 0, &typeid(UAMainMonitorSoloMuteMode), 41, 0, 0, 1, 1, 1, 0},
    {6, 1, &typeid(UASpeakerSelect), 119, 0, 0, 1, 2, 1, 1},
    {7, 2, &typeid(UATBDestination), 69, 2, 0, 1, 1, 1, 2},
    {8, 4, &typeid(UAVoiceOver), 82, 4, 1, 1, 0, 1, 4},
    {9, 4, &typeid(UAVoiceOverStatus), 81, 4, 1, 0, 1, 1, 4},
    {10, 4, &typeid(UAVoiceOverThrough), 84, 4, 0, 1, 1, 1, 4},
    {11, 4, &typeid(UARTBStatus), 85, 4, 0, 1, 0, 0, 4},
    {12, 5, &typeid(UAOSCSource), 55, 0, 3, 1, 5, 1, 5},
    {13, 0, &typeid(UAHeadphoneMute), 54, 0, 1, 1, 0, 1, 0},
    {14, 1, &typeid(UACueMute), 62, 1, 1, 1, 0, 1, 1},
    {15, 1, &typeid(UASLSMute), 65, 1, 1, 1, 0, 1, 1},
    {16, 9, &typeid(UALFEFilter), 120, 0, 1, 0, 0, 0, 0},
    {17, 0, &typeid(UALFETrim), 121, 0, 0, 1, 1, 1, 0},
    {19, 0, &typeid(UAIIRFilterChange), 132, 0, 0, 1, 1, 1, 0},
    {20, 4, &typeid(UAGenericFunction), 191, 4, 0, 1, 1, 1, 4},
};

class KeyType : public ::testing::TestWithParam<TypeCase>
{
protected:
    VeskMemAPI api;
};

TEST_P(KeyType, ActsOnItsParameterAndShowsItsLamp)
{
    const TypeCase& t = GetParam();
    const int key = 7;
    ASSERT_TRUE(api.setValue(t.address, t.x, 0, t.before));
    ASSERT_EQ(api.getValue(t.address, t.x, 0, nullptr), t.before);

    RecordingValueObserver lampObserver;
    // The lamp observer is registered before the code is set, so the redraw caused by building the
    // function is counted.
    ASSERT_TRUE(api.registerValueObserver(&lampObserver, kKey, key, 0));
    ASSERT_TRUE(api.setValue(kFunctionCode, key, 0, code(t.type, t.index)));
    EXPECT_EQ(functionClass(api, key), t.cls);
    EXPECT_EQ(api.getUserAssignable(key)->param(), t.param);
    // Made: the lamps of its class are redrawn.
    EXPECT_EQ(lampObserver.count(), 1u);

    lampObserver.clear();
    EXPECT_TRUE(api.setValue(kKey, key, 0, t.pressed));
    EXPECT_EQ(api.getValue(t.address, t.x, 0, nullptr), t.after);
    bool ok = false;
    EXPECT_EQ(lamp(api, key, &ok), t.lampAfter);
    EXPECT_TRUE(ok);
    // The lamp follows the parameter whoever changes it.
    if (t.after != t.before) {
        EXPECT_GE(lampObserver.count(), 1u);
        lampObserver.clear();
        // Writing the old value back through the cell, not the key, must flip the lamp. For
        // example, type 11 goes from lamp 0 back to 1.
        ASSERT_TRUE(api.setValue(t.address, t.x, 0, t.before));
        EXPECT_GE(lampObserver.count(), 1u);
        EXPECT_EQ(lamp(api, key), 1 - t.lampAfter);
    }
    api.unregisterValueObserver(&lampObserver, kKey, key, 0);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, KeyType, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeCase>& info) {
                             // Names each instance after its type: Type1 to Type20, without
                             // Type18.
                             return "Type" + std::to_string(info.param.type);
                         });

class UserAssignableKeys : public ::testing::Test
{
protected:
    // The engine keeps one headphone source outside sum mode: two are selected in sum mode, which is then
    // left.
    void selectBoth(int a, int b)
    {
        ASSERT_TRUE(api.setValue(14, 0, 0, 1));
        ASSERT_TRUE(api.setValue(13, a, 0, 1));
        ASSERT_TRUE(api.setValue(13, b, 0, 1));
        ASSERT_TRUE(api.setValue(14, 0, 0, 0));
        // Checks that both sources survive leaving sum mode, the state the release tests start
        // from.
        ASSERT_EQ(api.getValue(13, a, 0, nullptr), 1);
        ASSERT_EQ(api.getValue(13, b, 0, nullptr), 1);
    }

    VeskMemAPI api;
};

TEST_F(UserAssignableKeys, InvalidCodesAreRefusedAndChangeNothing)
{
    // Types above 20 (21, 256 and 0x7FFF) and values whose upper half is 0x8000 or 0xFFFF,
    // including -1, must all be refused.
    const int codes[] = {code(21, 0),
                         code(256, 3),
                         code(0x7FFF, 1),
                         static_cast<int>(0x80000000u),
                         static_cast<int>(0xFFFF0001u),
                         -1};
    RecordingDeviceModel model;
    api.connectDeviceModel(&model);
    for (int c : codes) {
        SCOPED_TRACE(c);
        // Each round starts from a valid solo/mute code on key 3, so a refusal can be seen to keep
        // it.
        ASSERT_TRUE(api.setValue(kFunctionCode, 3, 0, code(4, 1)));
        model.clearCalls();
        EXPECT_FALSE(api.setValue(kFunctionCode, 3, 0, c));
        // setValueCore refuses the same codes.
        EXPECT_FALSE(api.setValueCore(kFunctionCode, 3, 0, c));
        // Neither stored nor sent: the code, the key's function and its cell stay as they were.
        EXPECT_EQ(api.getValue(kFunctionCode, 3, 0, nullptr, false), code(4, 1));
        EXPECT_TRUE(model.calls("setValue").empty());
        EXPECT_EQ(functionClass(api, 3), &typeid(UAMainMonitorSoloMute));
        EXPECT_EQ(api.getUserAssignable(3)->param(), 1);
    }
    api.disconnectDeviceModel();
    // The direct form agrees.
    UserAssignable holder;
    EXPECT_FALSE(holder.setFunction(&api, code(21, 0)));
    EXPECT_EQ(holder.function(), nullptr);
    // Type 18 is accepted outside the api as well, and code 0 then removes the function.
    EXPECT_TRUE(holder.setFunction(&api, code(18, 2)));
    EXPECT_TRUE(holder.setFunction(&api, 0));
    EXPECT_EQ(holder.function(), nullptr);
}

TEST_F(UserAssignableKeys, FactoryMakesEveryTypeOnItsCell)
{
    std::map<int, const TypeCase*> byType;
    for (const TypeCase& t : kTypes) {
        byType[t.type] = &t;
    }
    for (int type = 1; type <= 20; ++type) {
        SCOPED_TRACE(type);
        // The factory is indexed by type - 1 and each maker is called with index 3. The entry
        // after type 20 must be null.
        ASSERT_NE(g_uaFunctionFactory[type - 1], nullptr);
        std::unique_ptr<UAFunction> made(g_uaFunctionFactory[type - 1](&api, 3));
        const UAFunction* f = made.get();
        // Type 18 builds a snapshot recall with no cell, and has no row in kTypes.
        if (type == 18) {
            EXPECT_EQ(typeid(*f), typeid(UASnapshotRecall));
            EXPECT_EQ(f->address(), UAFunction::kNoAddress);
            EXPECT_EQ(f->index(), 3);
            continue;
        }
        const TypeCase& t = *byType.at(type);
        EXPECT_EQ(typeid(*f), *t.cls);
        EXPECT_EQ(f->address(), t.address);
        // Types whose param is 0 despite a non-zero index (3 and 16) build with index 0, and every
        // other type keeps the 3 it was given.
        EXPECT_EQ(f->index(), t.param == 0 && t.index != 0 ? 0 : 3);
    }
    EXPECT_EQ(g_uaFunctionFactory[20], nullptr);
}

TEST_F(UserAssignableKeys, KeysWithoutObjectOrFunction)
{
    bool ok = true;
    // Key 4 has no holder yet: the lamp reads 0 with ok false and operating it is refused, yet its
    // maximum still reads 1.
    EXPECT_EQ(lamp(api, 4, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(api.setValue(kKey, 4, 0, 1));
    EXPECT_EQ(api.getMaximumValue(kKey, 4, 0, &ok), 1);

    ASSERT_TRUE(api.setValue(kFunctionCode, 4, 0, code(13, 0)));
    // Code 0 removes the function but keeps the holder, so the lamp read now succeeds.
    ASSERT_TRUE(api.setValue(kFunctionCode, 4, 0, 0));
    EXPECT_EQ(functionClass(api, 4), nullptr);
    EXPECT_EQ(lamp(api, 4, &ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(api.setValue(kKey, 4, 0, 1)); // operates a key without a function: nothing happens
    // Per the type 13 row, a pressed headphone mute key would turn this cell from 1 to 0. It stays
    // 1 here.
    EXPECT_EQ(api.getValue(54, 0, 0, nullptr), 1);

    ASSERT_TRUE(api.setValue(kFunctionCode, 4, 0, code(13, 0)));
    // init() drops the holders, so the key is back to having none.
    ASSERT_TRUE(api.init());
    EXPECT_EQ(api.getUserAssignable(4), nullptr);
    EXPECT_EQ(lamp(api, 4, &ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(UserAssignableKeys, ExampleCodeOnKeyFive)
{
    // Type 2 with index 3: a headphone source key on cell (13, 3).
    ASSERT_TRUE(api.setValue(kFunctionCode, 5, 0, (2 << 16) + 3));
    const UAFunction* f = api.getUserAssignable(5)->function();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->address(), 13);
    EXPECT_EQ(f->index(), 3);
    ASSERT_TRUE(api.setValue(kKey, 5, 0, 1));
    EXPECT_EQ(api.getValue(13, 3, 0, nullptr), 1);
}

TEST_F(UserAssignableKeys, HeadphoneSourceKeepsItsSourceAlone)
{
    ASSERT_TRUE(api.setValue(kFunctionCode, 0, 0, code(2, 5)));
    RecordingValueObserver lampObserver;
    api.registerValueObserver(&lampObserver, kKey, 0, 0);
    selectBoth(2, 5);

    lampObserver.clear();
    // Key 0 holds headphone source 5 while sources 2 and 5 are both on. Releasing it outside sum
    // mode switches source 2 off and keeps its own source.
    api.setValue(kKey, 0, 0, 0);
    EXPECT_EQ(api.getValue(13, 2, 0, nullptr), 0);
    EXPECT_EQ(api.getValue(13, 5, 0, nullptr), 1);
    EXPECT_GE(lampObserver.count(), 1u);

    api.setValue(kKey, 0, 0, 0); // the only one selected: deselected
    EXPECT_EQ(api.getValue(13, 5, 0, nullptr), 0);
    api.setValue(kKey, 0, 0, 0); // nothing selected: nothing happens
    EXPECT_EQ(api.getValue(13, 5, 0, nullptr), 0);

    // Sum mode: a release only releases this key's source.
    selectBoth(2, 5);
    ASSERT_TRUE(api.setValue(14, 0, 0, 1));
    api.setValue(kKey, 0, 0, 0);
    EXPECT_EQ(api.getValue(13, 5, 0, nullptr), 0);
    EXPECT_EQ(api.getValue(13, 2, 0, nullptr), 1);
    api.unregisterValueObserver(&lampObserver, kKey, 0, 0);
}

TEST_F(UserAssignableKeys, SpeakerSelectAndOscillatorReleaseOnlyTheirOwnSelection)
{
    ASSERT_TRUE(api.setValue(kFunctionCode, 0, 0, code(6, 1)));
    // The key with index 1 sets (119, 0) to 2 when pressed. A release only clears that 2, so the 3
    // set directly survives the first release.
    ASSERT_TRUE(api.setValue(119, 0, 0, 3));
    api.setValue(kKey, 0, 0, 0);
    EXPECT_EQ(api.getValue(119, 0, 0, nullptr), 3);
    api.setValue(kKey, 0, 0, 1);
    EXPECT_EQ(api.getValue(119, 0, 0, nullptr), 2);
    api.setValue(kKey, 0, 0, 0);
    EXPECT_EQ(api.getValue(119, 0, 0, nullptr), 0);

    ASSERT_TRUE(api.setValue(kFunctionCode, 1, 0, code(12, 4)));
    // The oscillator key with index 4 writes 4 to (55, 0). A release keeps the value, and the lamp
    // goes off once another value is set directly.
    api.setValue(kKey, 1, 0, 1);
    EXPECT_EQ(api.getValue(55, 0, 0, nullptr), 4);
    EXPECT_EQ(lamp(api, 1), 1);
    api.setValue(kKey, 1, 0, 0);
    EXPECT_EQ(api.getValue(55, 0, 0, nullptr), 4);
    ASSERT_TRUE(api.setValue(55, 0, 0, 2));
    EXPECT_EQ(lamp(api, 1), 0);
}

TEST_F(UserAssignableKeys, SelectionKeysSeeTheSharedCell)
{
    // Speaker select key 2 acts on (119, 0) but is built for index 2: it observes both cells.
    ASSERT_TRUE(api.setValue(kFunctionCode, 0, 0, code(6, 2)));
    RecordingValueObserver lampObserver;
    api.registerValueObserver(&lampObserver, kKey, 0, 0);
    ASSERT_TRUE(api.setValue(119, 0, 0, 3));
    // One change of (119, 0) gives exactly one lamp update, even though the function watches two
    // cells.
    EXPECT_EQ(lampObserver.count(), 1u);
    EXPECT_EQ(lamp(api, 0), 1);
    // Replaced: both registrations are gone.
    ASSERT_TRUE(api.setValue(kFunctionCode, 0, 0, 0));
    lampObserver.clear();
    ASSERT_TRUE(api.setValue(119, 0, 0, 1));
    EXPECT_EQ(lampObserver.count(), 0u);
    api.unregisterValueObserver(&lampObserver, kKey, 0, 0);
}

TEST_F(UserAssignableKeys, LampsRefreshPerExactClass)
{
    ASSERT_TRUE(api.setValue(kFunctionCode, 0, 0, code(13, 0))); // headphone mute
    ASSERT_TRUE(api.setValue(kFunctionCode, 1, 0, code(14, 2))); // cue mute, derived from it
    ASSERT_TRUE(api.setValue(kFunctionCode, 2, 0, code(4, 1)));
    RecordingValueObserver k0, k1, k2, k3;
    api.registerValueObserver(&k0, kKey, 0, 0);
    api.registerValueObserver(&k1, kKey, 1, 0);
    api.registerValueObserver(&k2, kKey, 2, 0);
    api.registerValueObserver(&k3, kKey, 3, 0);

    // A change of the headphone mute cell redraws key 0 only. Key 1's cue mute function is not
    // refreshed, although its class derives from headphone mute.
    ASSERT_TRUE(api.setValue(54, 0, 0, 0));
    EXPECT_EQ(k0.count(), 1u);
    EXPECT_EQ(k1.count(), 0u);

    // A new solo/mute key redraws every solo/mute key, and only those.
    k0.clear();
    ASSERT_TRUE(api.setValue(kFunctionCode, 3, 0, code(4, 6)));
    EXPECT_EQ(k2.count(), 1u);
    EXPECT_EQ(k3.count(), 1u);
    EXPECT_EQ(k0.count(), 0u);
    EXPECT_EQ(k1.count(), 0u);

    // The replaced function no longer observes its old cell.
    k0.clear();
    // Key 0 becomes a solo/mute key. The clear after the code change drops the redraw that the
    // change itself causes.
    ASSERT_TRUE(api.setValue(kFunctionCode, 0, 0, code(4, 7)));
    k0.clear();
    ASSERT_TRUE(api.setValue(54, 0, 0, 1));
    EXPECT_EQ(k0.count(), 0u);
    for (auto* o : {&k0, &k1, &k2, &k3}) {
        // Unregisters each observer with the key it was registered on.
        api.unregisterValueObserver(o, kKey, o == &k0 ? 0 : o == &k1 ? 1 : o == &k2 ? 2 : 3, 0);
    }
}

TEST_F(UserAssignableKeys, SnapshotRecallKey)
{
    {
        // Slot 3 stores channel 0 at 100. The manager is scoped, so it is released before the keys
        // are made.
        std::unique_ptr<ISnapshotManager> snapshots(api.getSceneIF()->getSnapshotIF());
        ASSERT_TRUE(api.setValue(113, 0, 0, 100));
        ASSERT_TRUE(snapshots->store(3));
    }
    ASSERT_TRUE(api.setValue(kFunctionCode, 9, 0, code(18, 3)));
    ASSERT_TRUE(api.setValue(kFunctionCode, 10, 0, code(18, 4)));
    // The two reads of item 175 differ only in the last argument: 3, the stored slot, with the
    // default, and 4, key 10's index, with false.
    EXPECT_EQ(api.getValue(175, 0, 0, nullptr), 3);
    EXPECT_EQ(api.getValue(175, 0, 0, nullptr, false), 4);
    EXPECT_EQ(lamp(api, 9), 1);
    EXPECT_EQ(lamp(api, 10), 0);

    RecordingValueObserver lampObserver;
    api.registerValueObserver(&lampObserver, kKey, 9, 0);
    // Both press and release recall slot 3, each time bringing channel 0 back from 50 to 100 and
    // redrawing key 9's lamp.
    for (int pressed : {1, 0}) {
        ASSERT_TRUE(api.setValue(113, 0, 0, 50));
        lampObserver.clear();
        EXPECT_TRUE(api.setValue(kKey, 9, 0, pressed));
        EXPECT_EQ(api.getValue(113, 0, 0, nullptr), 100);
        EXPECT_GE(lampObserver.count(), 1u);
    }
    // Nothing stored there: no recall, no refresh.
    ASSERT_TRUE(api.setValue(113, 0, 0, 50));
    lampObserver.clear();
    EXPECT_TRUE(api.setValue(kKey, 10, 0, 1));
    EXPECT_EQ(api.getValue(113, 0, 0, nullptr), 50);
    api.unregisterValueObserver(&lampObserver, kKey, 9, 0);
}

TEST_F(UserAssignableKeys, SceneRecallRebuildsTheKeys)
{
    ASSERT_TRUE(api.setValue(kFunctionCode, 3, 0, code(4, 1)));
    ASSERT_TRUE(api.getSceneIF()->store(0));
    ASSERT_TRUE(api.setValue(kFunctionCode, 3, 0, code(13, 0)));
    RecordingValueObserver lampObserver;
    api.registerValueObserver(&lampObserver, kKey, 3, 0);
    // Recalling scene 0 restores the solo/mute code on key 3 and rebuilds its function.
    ASSERT_TRUE(api.getSceneIF()->recall(0));
    EXPECT_EQ(functionClass(api, 3), &typeid(UAMainMonitorSoloMute));
    lampObserver.clear();
    ASSERT_TRUE(api.setValue(54, 0, 0, 0)); // the replaced headphone mute function is gone
    EXPECT_EQ(lampObserver.count(), 0u);
    // The rebuilt function watches (42, 1), the cell of index 1 in its code.
    ASSERT_TRUE(api.setValue(42, 1, 0, 1));
    EXPECT_EQ(lampObserver.count(), 1u);
    api.unregisterValueObserver(&lampObserver, kKey, 3, 0);
}

TEST_F(UserAssignableKeys, ProcessorReportedCodeMakesTheFunction)
{
    RecordingDeviceModel model;
    api.connectDeviceModel(&model);
    model.feedValue(kFunctionCode, 2, 0, code(7, 1));
    EXPECT_EQ(functionClass(api, 2), &typeid(UATBDestination));
    model.feedValue(kFunctionCode, 2, 0, code(22, 1)); // refused quietly
    EXPECT_EQ(functionClass(api, 2), nullptr);
    api.disconnectDeviceModel();
}

// A lamp observer that rewrites the key's code while the key's function is running must leave no
// registration of, and no call into, the replaced function (ASan reports any use after free).
TEST_F(UserAssignableKeys, ReplacingAKeyFromItsOwnLampIsSafe)
{
    ASSERT_TRUE(api.setValue(kFunctionCode, 0, 0, code(4, 2)));
    RecordingValueObserver lampObserver;
    int replacements = 0;
    int next = 2;
    // Each lamp update puts key 0 on the next solo/mute index. Each replacement redraws the lamp
    // and calls this again, so three nested replacements leave next at 5.
    lampObserver.onUpdate = [&](int, int, int) {
        if (replacements < 3) {
            ++replacements;
            api.setValue(kFunctionCode, 0, 0, code(4, ++next));
        }
    };
    api.registerValueObserver(&lampObserver, kKey, 0, 0);
    // Change of the observed cell -> the function's refresh -> the observer replaces that function.
    ASSERT_TRUE(api.setValue(42, 2, 0, 1));
    EXPECT_EQ(replacements, 3);
    const UAFunction* f = api.getUserAssignable(0)->function();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->index(), next);
    // Old cells no longer reach the key.
    lampObserver.onUpdate = nullptr;
    lampObserver.clear();
    // The cells of indexes 2 and 3 no longer reach the lamp. Only the last one, index 5, does.
    ASSERT_TRUE(api.setValue(42, 2, 0, 0));
    ASSERT_TRUE(api.setValue(42, 3, 0, 1));
    EXPECT_EQ(lampObserver.count(), 0u);
    ASSERT_TRUE(api.setValue(42, next, 0, 1));
    EXPECT_EQ(lampObserver.count(), 1u);

    // The same while a key executes: the headphone source key refreshes its lamps mid-operation, and the
    // snapshot key refreshes after its recall.
    ASSERT_TRUE(api.setValue(kFunctionCode, 1, 0, code(2, 5)));
    selectBoth(2, 5);
    RecordingValueObserver sourceLamp;
    // Replaces key 1 on its first lamp update, which comes in the middle of the source key's
    // release.
    sourceLamp.onUpdate = [&](int, int, int) {
        sourceLamp.onUpdate = nullptr;
        api.setValue(kFunctionCode, 1, 0, code(13, 0));
    };
    api.registerValueObserver(&sourceLamp, kKey, 1, 0);
    api.setValue(kKey, 1, 0, 0);
    EXPECT_EQ(functionClass(api, 1), &typeid(UAHeadphoneMute));
    // Source 5, the key's own, is still on after its function was replaced mid-operation.
    EXPECT_EQ(api.getValue(13, 5, 0, nullptr), 1);

    {
        std::unique_ptr<ISnapshotManager> snapshots(api.getSceneIF()->getSnapshotIF());
        ASSERT_TRUE(snapshots->store(0));
    }
    ASSERT_TRUE(api.setValue(kFunctionCode, 2, 0, code(18, 0)));
    RecordingValueObserver recallLamp;
    // The snapshot key on slot 0 is moved to slot 1 from the lamp refresh that follows its recall.
    recallLamp.onUpdate = [&](int, int, int) {
        recallLamp.onUpdate = nullptr;
        api.setValue(kFunctionCode, 2, 0, code(18, 1));
    };
    api.registerValueObserver(&recallLamp, kKey, 2, 0);
    EXPECT_TRUE(api.setValue(kKey, 2, 0, 1));
    EXPECT_EQ(api.getUserAssignable(2)->param(), 1);
    api.unregisterValueObserver(&lampObserver, kKey, 0, 0);
    api.unregisterValueObserver(&sourceLamp, kKey, 1, 0);
    api.unregisterValueObserver(&recallLamp, kKey, 2, 0);
}

TEST_F(UserAssignableKeys, HeadphoneSourceKeyReplacedWhileItClearsTheOtherSources)
{
    ASSERT_TRUE(api.setValue(kFunctionCode, 1, 0, code(2, 5)));
    selectBoth(2, 5);
    // A view of source 2 reassigns the key as soon as source 2 goes off, in the middle of the key's release.
    RecordingValueObserver sourceView;
    // Fires when source 2 goes off during the key's release and reassigns the key at that point.
    sourceView.onUpdate = [&](int, int, int) {
        sourceView.onUpdate = nullptr;
        api.setValue(kFunctionCode, 1, 0, code(13, 0));
    };
    api.registerValueObserver(&sourceView, 13, 2, 0);
    RecordingValueObserver lampObserver;
    api.registerValueObserver(&lampObserver, kKey, 1, 0);
    api.setValue(kKey, 1, 0, 0);
    EXPECT_EQ(functionClass(api, 1), &typeid(UAHeadphoneMute));
    // The release still switches source 2 off and keeps source 5, even though the function was
    // replaced partway through.
    EXPECT_EQ(api.getValue(13, 2, 0, nullptr), 0);
    EXPECT_EQ(api.getValue(13, 5, 0, nullptr), 1);
    api.unregisterValueObserver(&sourceView, 13, 2, 0);
    api.unregisterValueObserver(&lampObserver, kKey, 1, 0);
}

} // namespace
