// "Hall_Positions.xml": the characters' walk positions, read into named positions whose variants
// are sorted by progress; every point of every group is then read back.
#include "FuzzSupport.h"
#include "Hall/HallPosition.h"
#include "Xml/ReadOnlyDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    Xml::ReadOnlyDocument document;
    if (!document.parse(std::string(reinterpret_cast<const char*>(data), size), "Hall_Positions.xml") || !document.root())
        return 0;
    long long sum = 0;
    for (const auto& [name, position] : ReadHallPositions(*document.root()))
        for (const HallPosition::Variant& variant : position.variants)
            for (const HallPosition::Group& group : variant.groups)
                for (const HallPosition::Point& point : group.points)
                    sum += static_cast<long long>(point.position.x) + point.arrow + static_cast<long long>(name.size());
    volatile long long sink = sum;
    (void)sink;
    return 0;
}
