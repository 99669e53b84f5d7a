/*
 * Holds the table of creator functions that UserAssignable indexes with the type taken from the
 * upper 16 bits of a function code. Each entry is a create_func instance that news the named key
 * class and passes it the api and the lower 16 bits as its index. The caller takes ownership of
 * the new object in a unique_ptr.
 */
#include "UAFunctionFactory.h"

#include "UACueMute.h"
#include "UACustomFunction.h"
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

// The position of each entry fixes the type number that a stored code names, so reordering or
// inserting entries changes which class existing codes build.
const UAFunctionCreator g_uaFunctionFactory[kUAFunctionFactorySize] = {
    create_func<UACustomFunction>, // 1
    create_func<UAHeadphoneSource>, // 2
    create_func<UAHeadphoneSourceSum>, // 3
    create_func<UAMainMonitorSoloMute>, // 4
    create_func<UAMainMonitorSoloMuteMode>, // 5
    create_func<UASpeakerSelect>, // 6
    create_func<UATBDestination>, // 7
    create_func<UAVoiceOver>, // 8
    create_func<UAVoiceOverStatus>, // 9
    create_func<UAVoiceOverThrough>, // 10
    create_func<UARTBStatus>, // 11
    create_func<UAOSCSource>, // 12
    create_func<UAHeadphoneMute>, // 13
    create_func<UACueMute>, // 14
    create_func<UASLSMute>, // 15
    create_func<UALFEFilter>, // 16
    create_func<UALFETrim>, // 17
    create_func<UASnapshotRecall>, // 18
    create_func<UAIIRFilterChange>, // 19
    create_func<UAGenericFunction>, // 20
    nullptr,
};
