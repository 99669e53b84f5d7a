// Socket-event counters of one socket record: the live copy written by the
// socket callback on "VSOCK" and the work copy read by the task.
#pragma once

#include <cstdint>

struct KsdpCallbackDataSet;

constexpr uint32_t KSDP_EVENT_RECEIVED = 0x01;
constexpr uint32_t KSDP_EVENT_SENT = 0x02;

struct KsdpCallbackCounters
{
    int32_t sockId;
    uint32_t events;
    int32_t sendResult;
    int32_t recvError;
    uint32_t recvCount;
};

struct KsdpCallbackPair
{
    KsdpCallbackDataSet* set;
    KsdpCallbackCounters work;
    KsdpCallbackCounters live;

    void initialize(KsdpCallbackDataSet* owner);
    const KsdpCallbackCounters& getWork() const { return work; }
    // Live to work copy; clears the live events and counts. Caller holds "KSDPVSOCK".
    void copy();
    bool checkId(int32_t id) const { return live.sockId >= 0 && live.sockId == id; }
    // New live socket id with cleared counters. Caller holds "KSDPVSOCK".
    void setSockId(int32_t id);
    // Records one socket event. Caller holds "KSDPVSOCK". true when the task is to be woken.
    bool callback(int32_t event, int32_t status);
};
