/*
 * Builds the table that maps each address to the object that turns its value into text. Each
 * formatter is created once and shared. Every address in one add call gets a copy of the same
 * shared_ptr, so they all use one object. Addresses missing from every list get no entry, and the
 * finished map is returned by value for the caller to keep.
 */
#include "VeskValueFormatters.h"

#include <initializer_list>

#include "VTSAssignDim.h"
#include "VTSCompKnee.h"
#include "VTSCompRatio.h"
#include "VTSCompThreshold.h"
#include "VTSEQCurveType.h"
#include "VTSEQType.h"
#include "VTSEqQ.h"
#include "VTSFreq.h"
#include "VTSIpSelectMode.h"
#include "VTSLevel.h"
#include "VTSLockStatus.h"
#include "VTSMuteSwMode.h"
#include "VTSOffOn.h"
#include "VTSPan.h"
#include "VTSPart.h"
#include "VTSPhase.h"
#include "VTSPortLabel.h"
#include "VTSSPL.h"
#include "VTSSPMatrixChType.h"
#include "VTSSPMatrixFilterHPFSlope.h"
#include "VTSSPMatrixFilterLPFSlope.h"
#include "VTSSPMatrixFilterLpfFreq.h"
#include "VTSSPMatrixFilterMethod.h"
#include "VTSSPMatrixFilterType.h"
#include "VTSSPMatrixFilterTypeLfe.h"
#include "VTSSPMatrixInTrim.h"
#include "VTSSpeakerSelect.h"

std::map<int, std::shared_ptr<ValueToString>> makeValueFormatters()
{
    std::map<int, std::shared_ptr<ValueToString>> map;
    // map[a] = f replaces any earlier entry, so an address listed twice would keep the formatter
    // from the later call; in the lists below, each address appears once.
    auto add = [&map](std::shared_ptr<ValueToString> f, std::initializer_list<int> addresses) {
        for (int a : addresses) {
            map[a] = f;
        }
    };
    // Three separate VTSPart objects, constructed with 10, 100 and 1000, each shared only by the
    // addresses in its own list.
    add(std::make_shared<VTSPart>(10), {4, 9, 16, 19, 40, 56, 73, 87, 97, 106, 108, 109, 111, 122, 125, 138, 141});
    add(std::make_shared<VTSPart>(100), {39, 139, 196});
    add(std::make_shared<VTSPart>(1000), {105});
    add(std::make_shared<VTSLevel>(), {17, 20, 28, 34, 52, 53, 57, 60, 63, 113});
    add(std::make_shared<VTSAssignDim>(), {26, 27});
    add(std::make_shared<VTSSPL>(), {31});
    add(std::make_shared<VTSOffOn>(), {81, 83, 85, 90, 92, 94, 102, 110, 112, 114, 115});
    add(std::make_shared<VTSPhase>(), {88});
    add(std::make_shared<VTSFreq>(), {91, 93, 96, 140});
    add(std::make_shared<VTSEQCurveType>(), {95});
    add(std::make_shared<VTSEqQ>(), {98, 99, 100, 142, 143, 144});
    add(std::make_shared<VTSEQType>(), {101});
    add(std::make_shared<VTSCompThreshold>(), {103});
    add(std::make_shared<VTSCompRatio>(), {104});
    add(std::make_shared<VTSCompKnee>(), {107});
    add(std::make_shared<VTSPan>(), {116});
    add(std::make_shared<VTSMuteSwMode>(), {117});
    add(std::make_shared<VTSSpeakerSelect>(), {119});
    add(std::make_shared<VTSSPMatrixChType>(), {126});
    add(std::make_shared<VTSSPMatrixInTrim>(), {127});
    add(std::make_shared<VTSSPMatrixFilterMethod>(), {129});
    add(std::make_shared<VTSSPMatrixFilterType>(), {130});
    add(std::make_shared<VTSSPMatrixFilterTypeLfe>(), {131});
    add(std::make_shared<VTSSPMatrixFilterLpfFreq>(), {133});
    add(std::make_shared<VTSSPMatrixFilterHPFSlope>(), {134});
    add(std::make_shared<VTSSPMatrixFilterLPFSlope>(), {135});
    add(std::make_shared<VTSPortLabel>(), {148, 150, 152, 154, 155, 157, 162, 165, 168});
    add(std::make_shared<VTSLockStatus>(), {179});
    add(std::make_shared<VTSIpSelectMode>(), {180});
    return map;
}
