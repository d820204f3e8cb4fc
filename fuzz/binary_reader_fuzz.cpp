// The binary reader of engine data files: the input's first bytes choose the reads (byte, bool,
// int, float, string, a jump), the rest is the data they read.
#include "FuzzSupport.h"
#include "Core/Files/BinaryReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    const std::size_t steps = size < 16 ? size : 16;
    fuzz::writeFile("data.bin", data + steps, size - steps);
    BinaryReader reader;
    if (!reader.LoadFile("data.bin"))
        return 0;
    for (std::size_t i = 0; i < steps; ++i) {
        switch (data[i] % 6) {
        case 0: reader.readByte(); break;
        case 1: reader.readBool(); break;
        case 2: reader.readInt32(); break;
        case 3: reader.readFloat(); break;
        case 4: reader.readString(); break;
        default: reader.setPosition(reader.getPosition() + data[i]); break;
        }
    }
    return 0;
}
