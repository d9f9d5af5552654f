// A picture plug-in for the tests of the plug-in host, built in several
// kinds (BADSPI_*): its answers are wrong in the ways a careless or hostile
// plug-in could be, so that the host is seen to check them.
//
// The decoding kind reads its orders from the data: "BADSPI" and one byte
// naming the bitmap to answer (see Order).

#include "images/susieapi.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

// The extension patterns of the decoding kinds.
#if BADSPI_PATTERN_KIND == 1
#define BADSPI_PATTERN "*.gif;*.bad"
#elif BADSPI_PATTERN_KIND == 2
#define BADSPI_PATTERN "*.GIF"
#else
#define BADSPI_PATTERN "*.bad;*.bmp"
#endif

namespace {

enum Order : unsigned char {
    Good = 'a',          // a 4 x 3, 8-bit picture
    GoodTopDown,         // the same, rows top-down
    HeaderTooSmall,
    HeaderSizeHuge,
    NegativeWidth,
    ZeroHeight,
    OddBitCount,
    Compressed,
    TooManyColors,
    ColorTablePastBlock,
    PixelsTooSmall,
    Enormous,            // 100000 x 100000 in a tiny block
    ExtremeSides,        // INT32_MAX x INT32_MIN
    SuccessWithoutHandles,
    FailureWithFreedHandles,
    Throws,
    InfoSaysEnormous,    // GetPictureInfo answers 100000 x 100000; GetPicture must not be called
};

int g_calls = 0;

// The order byte of the data: from memory or from the file at the offset.
int readOrder(const char* buf, intptr_t len, uint32_t flag)
{
    char head[7] = {};
    if ((flag & 7) == SPI_INPUT_MEMORY) {
        if (len < 7)
            return -1;
        std::memcpy(head, buf, 7);
    } else {
        const int fd = ::open(buf, O_RDONLY);
        if (fd < 0)
            return -1;
        const bool ok = ::lseek(fd, off_t(len), SEEK_SET) >= 0 && ::read(fd, head, 7) == 7;
        ::close(fd);
        if (!ok)
            return -1;
    }
    if (std::memcmp(head, "BADSPI", 6) != 0)
        return -1;
    return static_cast<unsigned char>(head[6]);
}

SPI_BITMAPINFOHEADER header(int32_t w, int32_t h, uint16_t bits)
{
    SPI_BITMAPINFOHEADER bi {};
    bi.biSize = sizeof bi;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = bits;
    bi.biCompression = SPI_BI_RGB;
    return bi;
}

void* block(const void* bytes, std::size_t size, std::size_t alloc)
{
    void* p = std::calloc(1, alloc);
    std::memcpy(p, bytes, size < alloc ? size : alloc);
    return p;
}

// The 4 x 3 picture: colour i is (i*40, 255 - i*40, 7); pixel (x, y) has colour x + y.
[[maybe_unused]] void goodPicture(bool topDown, SPI_HLOCAL* info, SPI_HLOCAL* bits)
{
    unsigned char infoBytes[40 + 256 * 4] = {};
    SPI_BITMAPINFOHEADER bi = header(4, topDown ? -3 : 3, 8);
    bi.biClrUsed = 8;
    std::memcpy(infoBytes, &bi, sizeof bi);
    for (int i = 0; i < 8; ++i) {
        SPI_RGBQUAD q {7, static_cast<uint8_t>(255 - i * 40), static_cast<uint8_t>(i * 40), 0};
        std::memcpy(infoBytes + 40 + 4 * i, &q, 4);
    }
    *info = block(infoBytes, 40 + 8 * 4, 40 + 8 * 4);
    unsigned char px[12];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const int row = topDown ? y : 2 - y;
            px[row * 4 + x] = static_cast<unsigned char>(x + y);
        }
    *bits = block(px, sizeof px, sizeof px);
}

} // namespace

extern "C" {

int32_t spitest_calls(void)
{
    return g_calls;
}

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    if (!buf || buflen <= 0)
        return 0;
#if defined(BADSPI_LONGINFO)
    // Texts that fill the whole buffer without an end, and lie about their length.
    if (infono == 0) {
        std::strncpy(buf, "00IN", std::size_t(buflen));
        return 4;
    }
    if (infono == 2) {
        std::strncpy(buf, "*.bad", std::size_t(buflen));
        return 5;
    }
    if (infono == 1 || infono == 3) {
        std::memset(buf, 'A', std::size_t(buflen));
        return 100000;
    }
    return 0;
#elif defined(BADSPI_ENDLESS)
    // Pattern and description pairs that never end.
    const char* text = infono == 0 ? "00IN" : infono == 1 ? "endless" : (infono % 2 == 0 ? "*.end" : "Endless");
    std::strncpy(buf, text, std::size_t(buflen - 1));
    buf[buflen - 1] = '\0';
    return int32_t(std::strlen(buf));
#else
    static const char* const info[] = {"00IN", "bad decoder", BADSPI_PATTERN, "Bad pictures"};
    if (infono < 0 || infono >= 4)
        return 0;
    std::strncpy(buf, info[infono], std::size_t(buflen - 1));
    buf[buflen - 1] = '\0';
    return int32_t(std::strlen(buf));
#endif
}

int32_t IsSupported(const char*, const void* dw)
{
    ++g_calls;
    return dw && std::memcmp(dw, "BADSPI", 6) == 0;
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SPI_PictureInfo* lpInfo)
{
    ++g_calls;
    const int order = readOrder(buf, len, flag);
    if (order < 0)
        return SPI_NOT_SUPPORT;
    std::memset(lpInfo, 0, sizeof *lpInfo);
    lpInfo->width = order == InfoSaysEnormous ? 100000 : 4;
    lpInfo->height = order == InfoSaysEnormous ? 100000 : 3;
    lpInfo->colorDepth = 8;
    return SPI_ALL_RIGHT;
}

#ifndef BADSPI_NOPICTURE
int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* pHBInfo, SPI_HLOCAL* pHBm,
                   SPI_PROGRESS, intptr_t)
{
    ++g_calls;
    *pHBInfo = *pHBm = nullptr;
    const int order = readOrder(buf, len, flag);
    if (order < 0)
        return SPI_NOT_SUPPORT;
    SPI_BITMAPINFOHEADER bi = header(100, 100, 8);
    std::size_t infoAlloc = 40 + 256 * 4, bitsAlloc = 100 * 100;
    switch (order) {
    case Good:
        goodPicture(false, pHBInfo, pHBm);
        return SPI_ALL_RIGHT;
    case GoodTopDown:
        goodPicture(true, pHBInfo, pHBm);
        return SPI_ALL_RIGHT;
    case HeaderTooSmall: infoAlloc = 20; break;
    case HeaderSizeHuge: bi.biSize = 0x7FFFFFFF; break;
    case NegativeWidth: bi.biWidth = -100; break;
    case ZeroHeight: bi.biHeight = 0; break;
    case OddBitCount: bi.biBitCount = 7; break;
    case Compressed: bi.biCompression = 1; break;
    case TooManyColors: bi.biClrUsed = 300; break;
    case ColorTablePastBlock: infoAlloc = 40 + 16; break;
    case PixelsTooSmall: bitsAlloc = 4; break;
    case Enormous: bi.biWidth = bi.biHeight = 100000; bitsAlloc = 16; break;
    case ExtremeSides: bi.biWidth = INT32_MAX; bi.biHeight = INT32_MIN; bitsAlloc = 16; break;
    case SuccessWithoutHandles:
        return SPI_ALL_RIGHT;
    case FailureWithFreedHandles: {
        // Answers, with an error, blocks that are not the host's to free.
        static char notBlocks[2][64];
        *pHBInfo = notBlocks[0];
        *pHBm = notBlocks[1];
        return SPI_OUT_OF_ORDER;
    }
    case Throws:
        throw std::runtime_error("a plug-in that throws");
    case InfoSaysEnormous:
        std::abort();  // the host must not decode what it has refused
    default:
        return SPI_NOT_SUPPORT;
    }
    *pHBInfo = block(&bi, sizeof bi, infoAlloc);
    *pHBm = std::calloc(1, bitsAlloc);
    return SPI_ALL_RIGHT;
}
#endif

} // extern "C"
