// Test-only seam: the largest buffer an upload has held, so that a test can see that an upload over the
// size limit is not stored. Production code never calls it.
#pragma once

#include <cstddef>

size_t tftp_testPeakUploadBuffer();
void tftp_testResetPeakUploadBuffer();
