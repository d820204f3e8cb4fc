// Writes the binary seed inputs of the fuzz targets into <folder>/<target>/: small pictures of
// each kind the readers take, and a tar pack. Text seeds are committed under corpus/.
#include "Support/ImageTestSupport.h"

#include <filesystem>
#include <fstream>
#include "ToolUsage.h"

namespace {

using namespace imagetest;
namespace fs = std::filesystem;

// Set by main before its first call to seed(), which builds each path from it.
fs::path root;

void seed(const std::string& target, const std::string& name, const Bytes& bytes)
{
    // An output stream does not create missing folders; a folder that already exists is left as it
    // is.
    fs::create_directories(root / target);
    std::ofstream(root / target / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
}

// Builds the form that fuzz::splitInput cuts at the first mark, so the first part must not contain
// those four bytes itself.
Bytes joined(const Bytes& a, const Bytes& b)
{
    Bytes out = a;
    const std::string mark = "\n--\n";
    out.insert(out.end(), mark.begin(), mark.end());
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// One ustar member: a 512-byte header with its checksum, then the data padded to 512 bytes.
void addTarMember(Bytes& tar, const std::string& name, const std::string& text, char type = '0')
{
    Bytes header(512, 0);
    std::memcpy(header.data(), name.data(), std::min<std::size_t>(name.size(), 100));
    // Numbers are octal text. Seven digits and the terminator fill the 8-byte field: "0000644".
    std::snprintf(reinterpret_cast<char*>(header.data()) + 100, 8, "%07o", 0644);
    std::snprintf(reinterpret_cast<char*>(header.data()) + 124, 12, "%011o", static_cast<unsigned>(text.size()));
    // A fixed modification time of zero keeps the archive the same from run to run.
    std::snprintf(reinterpret_cast<char*>(header.data()) + 136, 12, "%011o", 0u);
    header[156] = static_cast<std::uint8_t>(type);
    std::memcpy(header.data() + 257, "ustar", 6);
    // The checksum counts its own field as eight spaces, so this must follow every other field and
    // precede the sum.
    std::memset(header.data() + 148, ' ', 8);
    unsigned sum = 0;
    for (std::uint8_t b : header)
        sum += b;
    std::snprintf(reinterpret_cast<char*>(header.data()) + 148, 8, "%06o", sum);
    tar.insert(tar.end(), header.begin(), header.end());
    tar.insert(tar.end(), text.begin(), text.end());
    // Rounds up to a whole block: 512 + 5 bytes of "hello" become 1024. A member without data adds
    // only its header.
    tar.resize((tar.size() + 511) / 512 * 512, 0);
}

} // namespace

int main(int argc, char** argv)
{
    static const char* usage = "usage: qd_fuzz_seeds FOLDER\n"
                               "Writes the binary seed inputs of the fuzz targets into FOLDER/<target>/.\n";
    if (answeredHelp(argc, argv, usage))
        return 0;
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    root = argv[1];
    const Bytes rgba = counting(8 * 8 * 4);
    const Bytes grey = counting(8 * 8, 9);
    seed("png", "rgba.png", makePng(8, 8, PNG_COLOR_TYPE_RGBA, rgba));
    seed("png", "grey_interlaced.png", makePng(5, 3, PNG_COLOR_TYPE_GRAY, counting(15), {}, {}, true));
    seed("png", "palette.png", makePng(4, 4, PNG_COLOR_TYPE_PALETTE, Bytes(16, 1), {{1, 2, 3}, {200, 100, 50}}, {0, 128}));

    const Bytes colourJpeg = makeJpeg(8, 8, 3, counting(8 * 8 * 3), 80);
    const Bytes greyJpeg = makeJpeg(8, 8, 1, grey, 80);
    seed("jpeg", "colour.jpg", colourJpeg);
    seed("jpeg", "grey.jpg", greyJpeg);
    seed("jpeg_pair", "pair", joined(colourJpeg, greyJpeg));

    seed("tga", "plain32.tga", makeTga(2, 4, 4, 32, counting(4 * 4 * 4)));
    // 0x83 repeats one pixel (0x83 & 0x7f) + 1 = 4 times; 0x03 announces 4 literal pixels of 3
    // bytes. Together they fill the 4 x 2 picture.
    seed("tga", "rle24.tga", makeTga(10, 4, 2, 24, {0x83, 1, 2, 3, 0x03, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));

    // DXT1 stores each 4 x 4 block in 8 bytes: four blocks for 8 x 8, then one each for the 4, 2
    // and 1 pixel levels.
    seed("dds", "dxt1_mips.dds", makeDds(8, 8, "DXT1", 32, 4, counting(32 + 8 + 8 + 8)));
    seed("dds", "dxt5.dds", makeDds(8, 8, "DXT5", 64, 1, counting(64)));
    seed("dds", "plain32.dds", makePlainDds(4, 4, counting(64)));

    Bytes cube = makePlainDds(2, 2, counting(2 * 2 * 4 * 6));
    // Marks the file as a cube map with all six faces present, matching the six 2 x 2 surfaces of
    // data above.
    put32le(cube, 112, 0x200 | 0xFC00);
    seed("dds_surfaces", "cube.dds", cube);
    Bytes volume = makeDds(4, 4, "DXT1", 8, 1, counting(8 * 2));
    // Depth 2 and the volume flag below turn the two 8-byte blocks into two 4 x 4 slices.
    put32le(volume, 24, 2);
    put32le(volume, 112, 0x200000);
    seed("dds_surfaces", "volume.dds", volume);

    Bytes tar;
    addTarMember(tar, "textures/a.txt", "hello");
    addTarMember(tar, "./Sounds/", "", '5');
    addTarMember(tar, "b.xml", "<Resources/>");
    // Two zero blocks of 512 bytes end a tar archive.
    tar.resize(tar.size() + 1024, 0);
    seed("tar_pack", "pack.tar", tar);
    return 0;
}
