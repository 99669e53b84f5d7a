/*
 * Moves the per-position settings of an allocation when the number of positions each owner holds
 * changes. RelShiftOwners counts, from the stored owner codes, how many positions each owner holds
 * and where its last one lies. It then hands each changed owner to RelShiftBlocks, which moves and
 * resets positions through the copy callback. Its own held and last tables are updated after each
 * shift, so later owners in the same call see positions already moved; the code item itself is
 * never rewritten.
 */
#include "CsmdRelShift.h"

namespace {

constexpr unsigned kMaxOwners = 32;

} // namespace

void RelShiftBlocks(CsmdRelContext& ctx, int a, int b, int oldCount, int newCount, T_SMD_REL_COPY copy)
{
    if (b < a) {
        return;
    }
    if (newCount > oldCount) {
        const int n = newCount - oldCount;
        if (a + n <= b) {
            // Highest first, so each source is read before a lower copy overwrites it. For
            // example, a=2, b=7, n=2 copies 5 to 7, 4 to 6, 3 to 5 and 2 to 4, then resets 2 and
            // 3, and what was at 6 and 7 is lost.
            for (int p = b - n; p >= a; --p) {
                copy(ctx, static_cast<unsigned>(p), static_cast<unsigned>(p + n), false);
            }
        }
        if (a + n <= b + 1) {
            for (int p = a; p < a + n; ++p) {
                copy(ctx, static_cast<unsigned>(p), static_cast<unsigned>(p), true);
            }
        }
    } else if (newCount < oldCount) {
        const int k = oldCount - newCount;
        // The removed positions are a-k+1..a; stop when that range would start below 0.
        if (a + 1 < k) {
            return;
        }
        for (int p = a + 1; p <= b; ++p) {
            copy(ctx, static_cast<unsigned>(p), static_cast<unsigned>(p - k), false);
        }
        for (int p = b; p >= b - k + 1; --p) {
            copy(ctx, static_cast<unsigned>(p), static_cast<unsigned>(p), true);
        }
    }
}

int RelShiftOwners(CsmdRelContext& ctx, const T_SMD_ITEM& codeItem, unsigned positions,
                   const unsigned* newHeld, unsigned owners, int limit, T_SMD_REL_COPY copy)
{
    if (owners > kMaxOwners) {
        return SMD_E_PARAM;
    }
    int held[kMaxOwners] = {};
    int last[kMaxOwners] = {};
    for (unsigned p = 0; p < positions; ++p) {
        unsigned code = 0;
        const int r = ctx.Get(codeItem, p, 0, &code);
        if (r < 0) {
            return r;
        }
        if (code >= 1 && code <= owners) {
            ++held[code - 1];
            last[code - 1] = static_cast<int>(p);
        }
    }
    // Shrinking owners first, so that no insertion pushes settings past the last position while the
    // room it needs is still held by a neighbour that is about to shrink.
    for (int pass = 0; pass < 2; ++pass) {
        for (unsigned k = 0; k < owners; ++k) {
            const int ho = held[k];
            const int hn = static_cast<int>(newHeld[k]);
            // Pass 0 takes only shrinking owners and pass 1 only growing ones; unchanged owners
            // are skipped in both.
            if (pass == 0 ? hn >= ho : hn <= ho) {
                continue;
            }
            int a = 0;
            if (hn > ho) {
                for (int j = static_cast<int>(k); j >= 0; --j) {
                    if (held[j] > 0) {
                        a = last[j] + 1;
                        break;
                    }
                }
            } else {
                a = last[k];
            }
            RelShiftBlocks(ctx, a, limit, ho, hn, copy);
            const int delta = hn - ho;
            for (unsigned j = 0; j < owners; ++j) {
                if (j != k && held[j] > 0 && (hn > ho ? last[j] >= a : last[j] > a)) {
                    last[j] += delta;
                }
            }
            held[k] = hn;
            last[k] = hn > ho ? a - 1 + delta : a + delta;
        }
    }
    return SMD_OK;
}
