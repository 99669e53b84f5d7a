/*
 * Takes the engine's memory lock on construction and releases it on destruction, pairing each lock
 * with one unlock; a null engine stops the program before any lock call.
 */
#include "AccessLock.h"

#include <cstdio>
#include <cstdlib>

#include "CsmdApi.h"
#include "klib_devicelog.h"

AccessLock::AccessLock(CsmdApi* pCsmdApi)
    : m_api(pCsmdApi)
{
    if (m_api == nullptr) {
        klib_cfg_harderror_head(__FILE__, __LINE__);
        klib_cfg_harderror_msg("pCsmdApi != 0");
        std::fprintf(stderr, "%s:%d: check failed: pCsmdApi != 0\n", __FILE__, __LINE__);
        std::abort();
    }
    m_api->MemoryAccessLock();
}

AccessLock::~AccessLock()
{
    m_api->MemoryAccessUnlock();
}
