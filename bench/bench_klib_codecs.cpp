// Throughput of the utility library's digest, conversion and formatting paths.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "klib_md5.h"
#include "klib_printf.h"
#include "klib_sjis.h"

// Times one full digest (init, update, final) of range(0) bytes per iteration. The bytes-processed
// total turns the time into throughput.
static void BM_MD5(benchmark::State& state)
{
    std::vector<uint8_t> data(static_cast<size_t>(state.range(0)), 0x5A);
    uint8_t digest[16];
    for (auto _ : state) {
        klib_MD5Context context;
        klib_MD5Init(&context);
        klib_MD5Update(&context, data.data(), static_cast<uint32_t>(data.size()));
        klib_MD5Final(digest, &context);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
// Buffer sizes of 64 bytes, 4 KiB and 1 MiB.
BENCHMARK(BM_MD5)->Arg(64)->Arg(4096)->Arg(1 << 20);

static void BM_SjisRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        uint32_t sum = 0;
        // Converts each code from 0x8140 through 0x9FFB to Unicode and back. Summing the results
        // keeps the calls from being optimized away.
        for (uint32_t code = 0x8140; code < 0x9FFC; ++code) {
            sum += klib_unicode2sjis(klib_sjis2unicode(code));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SjisRoundTrip);

static void BM_Snprintf(benchmark::State& state)
{
    char buffer[64];
    for (auto _ : state) {
        // sizeof buffer bounds the output to the 64-byte array.
        klib_snprintf(buffer, sizeof buffer, nullptr, "%08X %-6d %s", 0xBEEFu, -42, "text");
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(BM_Snprintf);
