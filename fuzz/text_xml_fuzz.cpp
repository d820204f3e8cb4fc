// An Excel 2003 XML text table, read for a language, then again as a reload.
#include "TextTableTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::readTextTableTwice(data, size, Core::readExcelXml);
    return 0;
}
