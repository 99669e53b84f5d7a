// The per-socket receive ring against a simple model: random datagram sizes,
// so that headers and data wrap at every position of the ring.
#include "vsock_sockInternal.h"

#include <gtest/gtest.h>

#include "klib_devicelog.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace {

struct Datagram
{
    netc_endpoint source;
    std::vector<uint8_t> data;
};

// Ring cost in 32-bit words: an 8-word header plus the data rounded up to whole words. 5 bytes
// take 8 + 2 = 10 words, and 2048 bytes take 8 + 512 = 520.
int32_t wordsFor(size_t length)
{
    return 8 + static_cast<int32_t>((length + 3) / 4);
}

} // namespace

TEST(VsockHostRing, RandomTrafficMatchesAQueueModel)
{
    auto element = std::make_unique<vsock_sock_elem>();
    // A zero-filled element must behave as an empty ring, since no initialisation call is made.
    std::memset(static_cast<void*>(element.get()), 0, sizeof(vsock_sock_elem));
    // A fixed seed makes a failure at the step printed below repeat on every run.
    std::mt19937 rng(12345);
    std::deque<Datagram> model;
    // The model allows one word fewer than the ring holds, matching vsock_ring_free on an empty
    // ring.
    int32_t modelFree = VSOCK_RING_WORDS - 1;
    for (int step = 0; step < 20000; ++step) {
        // Two steps in three are puts, so the ring fills up and refusals are exercised along with
        // wrap-around.
        if (rng() % 3 != 0) {
            Datagram d;
            d.source = netc_endpoint{};
            d.source.port = static_cast<uint16_t>(rng());
            d.source.addr.family = NETC_FAMILY_IPV4;
            d.source.addr.addr[3] = static_cast<uint8_t>(step);
            d.data.resize(rng() % 700);
            for (uint8_t& b : d.data)
                b = static_cast<uint8_t>(rng());
            const int32_t rc =
                vsock_ring_put(element.get(), &d.source, d.data.data(), static_cast<int32_t>(d.data.size()));
            // A put must succeed exactly when the model says it fits. A refused put changes
            // nothing, which the free-count check after each step confirms.
            if (wordsFor(d.data.size()) <= modelFree) {
                ASSERT_EQ(rc, VSOCK_OK) << step;
                modelFree -= wordsFor(d.data.size());
                model.push_back(d);
            } else {
                ASSERT_EQ(rc, VSOCK_ERR_RESOURCE) << step;
            }
        } else {
            std::vector<uint8_t> buf(800);
            netc_endpoint src{};
            if (model.empty()) {
                ASSERT_EQ(vsock_ring_get(element.get(), buf.data(), 800, &src), VSOCK_NO_DATA);
                continue;
            }
            const Datagram& d = model.front();
            // A buffer one byte short is refused with VSOCK_ERR_BUFFER without consuming the
            // datagram, since the next get must still return it.
            if (!d.data.empty()) {
                ASSERT_EQ(
                    vsock_ring_get(element.get(), buf.data(), static_cast<int32_t>(d.data.size()) - 1, &src),
                    VSOCK_ERR_BUFFER);
            }
            ASSERT_EQ(vsock_ring_get(element.get(), buf.data(), 800, &src),
                      static_cast<int32_t>(d.data.size()));
            ASSERT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + static_cast<long>(d.data.size())),
                      d.data);
            ASSERT_EQ(0, std::memcmp(&src, &d.source, sizeof(src)));
            modelFree += wordsFor(d.data.size());
            model.pop_front();
        }
        ASSERT_EQ(vsock_ring_free(element.get()), modelFree);
    }
}

TEST(VsockHostRing, ThreeFullSizeDatagramsFillTheRing)
{
    auto element = std::make_unique<vsock_sock_elem>();
    std::memset(static_cast<void*>(element.get()), 0, sizeof(vsock_sock_elem));
    std::vector<uint8_t> data(2048, 0x5A);
    netc_endpoint src{};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(vsock_ring_put(element.get(), &src, data.data(), 2048), VSOCK_OK);
    // Three datagrams of 520 words use 1560, leaving 2047 - 1560 = 487, too few for a fourth.
    EXPECT_EQ(vsock_ring_free(element.get()), 2047 - 3 * 520);
    EXPECT_EQ(vsock_ring_put(element.get(), &src, data.data(), 2048), VSOCK_ERR_RESOURCE);
    // A datagram larger than the whole ring never fits, however empty it is.
    auto empty = std::make_unique<vsock_sock_elem>();
    std::memset(static_cast<void*>(empty.get()), 0, sizeof(vsock_sock_elem));
    std::vector<uint8_t> huge(8200);
    // 8200 bytes need 2050 data words plus the header, more than the ring holds.
    EXPECT_EQ(vsock_ring_put(empty.get(), &src, huge.data(), 8200), VSOCK_ERR_RESOURCE);
    EXPECT_EQ(vsock_ring_put(empty.get(), &src, huge.data(), -1), VSOCK_ERR_RESOURCE);
    // Lengths near the 32-bit limit are refused without their word count overflowing.
    for (int32_t length : {INT32_MAX, INT32_MAX - 2, INT32_MAX - 3})
        EXPECT_EQ(vsock_ring_put(empty.get(), &src, huge.data(), length), VSOCK_ERR_RESOURCE) << length;
    // Every refusal above left the empty ring untouched.
    EXPECT_EQ(vsock_ring_free(empty.get()), VSOCK_RING_WORDS - 1);
}

// The two reasons a datagram is dropped are told apart (and logged), though
// both are reported as VSOCK_ERR_RESOURCE.
TEST(VsockHostRing, FullRingAndTooLargeDatagramAreToldApart)
{
    auto empty = std::make_unique<vsock_sock_elem>();
    std::memset(static_cast<void*>(empty.get()), 0, sizeof(vsock_sock_elem));
    auto full = std::make_unique<vsock_sock_elem>();
    std::memset(static_cast<void*>(full.get()), 0, sizeof(vsock_sock_elem));
    std::vector<uint8_t> data(8200, 0x5A);
    netc_endpoint src{};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(vsock_ring_put(full.get(), &src, data.data(), 2048), VSOCK_OK);
    // Exactly the largest datagram that fits an empty ring, filling every free word.
    const int32_t largest = (VSOCK_RING_WORDS - 1 - 8) * 4; // header of 8 words
    const struct
    {
        vsock_sock_elem* ring;
        int32_t length;
        vsock_ring_refusal expected;
    } cases[] = {
        {empty.get(), largest, vsock_ring_refusal::none},
        {empty.get(), largest + 1, vsock_ring_refusal::too_large},
        {empty.get(), 8200, vsock_ring_refusal::too_large},
        {empty.get(), -1, vsock_ring_refusal::too_large},
        {empty.get(), INT32_MAX, vsock_ring_refusal::too_large},
        {full.get(), 2048, vsock_ring_refusal::full},
        {full.get(), largest, vsock_ring_refusal::full},
        {full.get(), largest + 1, vsock_ring_refusal::too_large},
        {full.get(), 0, vsock_ring_refusal::none},
    };
    for (const auto& c : cases) {
        // A size too big even for an empty ring is classed too_large, even when the ring is also
        // full. The largest size is full only for the full ring, with its 487 free words. A length
        // of 0 needs just 8 words and still fits.
        EXPECT_EQ(vsock_ring_check(c.ring, c.length), c.expected) << c.length;
        if (c.expected != vsock_ring_refusal::none) {
            EXPECT_EQ(vsock_ring_put(c.ring, &src, data.data(), c.length), VSOCK_ERR_RESOURCE) << c.length;
            // Each refusal must be logged from the UDP source file, though both reasons return the
            // same code.
            EXPECT_STREQ(klib_cfg_devicelog_source(), "vsock_sockUdp.cpp");
        }
    }
}
