/*
 * The program's GIF import plug-in over giflib: a picture plug-in (see
 * images/susieapi.h) that decodes the first frame of a GIF file into an
 * 8-bit device-independent bitmap with the GIF's colour table.
 *
 * The canvas is the logical screen, as the GIF readers of the desktop show
 * the first frame: a screen size of 0, or one far larger than the frame, gives
 * way to the frame's extent; around a frame smaller than the screen lies the
 * transparent colour when the frame has one, else the background colour of
 * the global colour table, else black.
 */
#include "images/susieapi.h"

#include <gif_lib.h>

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The largest bitmap this plug-in allocates (bytes of pixels). */
#define IFGIF_MAX_BITS ((int64_t)1 << 30)

static const char* const kInfo[] = {"00IN", "Quorvane GIF import plug-in (giflib)", "*.gif", "GIF ファイル"};

/* Where giflib reads from: a file descriptor or a block of memory. */
typedef struct Source {
    int fd;
    const unsigned char* data;
    size_t size;
    size_t pos;
} Source;

static int readSource(GifFileType* gif, GifByteType* to, int length)
{
    Source* s = (Source*)gif->UserData;
    if (length <= 0)
        return 0;
    if (s->fd >= 0) {
        int got = 0;
        while (got < length) {
            ssize_t r = read(s->fd, to + got, (size_t)(length - got));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            got += (int)r;
        }
        return got;
    }
    size_t left = s->size - s->pos;
    size_t n = (size_t)length < left ? (size_t)length : left;
    memcpy(to, s->data + s->pos, n);
    s->pos += n;
    return (int)n;
}

/* Opens the source the host named; SPI_ALL_RIGHT or an error code. */
static int openSource(const char* buf, intptr_t len, uint32_t flag, Source* s)
{
    memset(s, 0, sizeof *s);
    s->fd = -1;
    if (!buf)
        return SPI_OTHER_ERROR;
    if ((flag & 7) == SPI_INPUT_MEMORY) {
        if (len < 0)
            return SPI_OUT_OF_ORDER;
        s->data = (const unsigned char*)buf;
        s->size = (size_t)len;
        return SPI_ALL_RIGHT;
    }
    if ((flag & 7) != SPI_INPUT_FILE || len < 0)
        return SPI_NOT_SUPPORT;
    s->fd = open(buf, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (s->fd < 0)
        return SPI_FILE_READ_ERROR;
    if (lseek(s->fd, (off_t)len, SEEK_SET) < 0) {
        close(s->fd);
        s->fd = -1;
        return SPI_FILE_READ_ERROR;
    }
    return SPI_ALL_RIGHT;
}

static void closeSource(Source* s)
{
    if (s->fd >= 0)
        close(s->fd);
    s->fd = -1;
}

/* The first frame's layout. */
typedef struct Frame {
    int canvasWidth, canvasHeight;
    int left, top, width, height;
    int interlace;
    int transparent;               /* index, or -1 */
    const ColorMapObject* colors;  /* the frame's colour table */
} Frame;

/* Reads up to the first image descriptor; SPI_ALL_RIGHT or an error code. */
static int readToFirstFrame(GifFileType* gif, Frame* f)
{
    f->transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return SPI_OUT_OF_ORDER;
        if (type == TERMINATE_RECORD_TYPE)
            return SPI_OUT_OF_ORDER;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = NULL;
            if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR)
                return SPI_OUT_OF_ORDER;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                f->transparent = (ext[1] & 1) ? ext[4] : -1;
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR)
                    return SPI_OUT_OF_ORDER;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE)
            continue;
        if (DGifGetImageDesc(gif) == GIF_ERROR)
            return SPI_OUT_OF_ORDER;
        f->left = gif->Image.Left;
        f->top = gif->Image.Top;
        f->width = gif->Image.Width;
        f->height = gif->Image.Height;
        f->interlace = gif->Image.Interlace ? 1 : 0;
        f->colors = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
        int sw = gif->SWidth, sh = gif->SHeight;
        /* A screen far larger than its frame is not believed. */
        if (sw / 10 > (f->width > 16384 ? f->width : 16384))
            sw = -1;
        if (sh / 10 > (f->height > 16384 ? f->height : 16384))
            sh = -1;
        if (sw <= 0)
            sw = f->left + f->width;
        if (sh <= 0)
            sh = f->top + f->height;
        if (sw <= 0 || sh <= 0)
            return SPI_OUT_OF_ORDER;
        f->canvasWidth = sw;
        f->canvasHeight = sh;
        return SPI_ALL_RIGHT;
    }
}

/* Runs a job on the GIF of the source the host named. */
typedef int (*GifJob)(GifFileType* gif, void* context);

static int runOnGif(const char* buf, intptr_t len, uint32_t flag, GifJob job, void* context)
{
    Source s;
    int code = openSource(buf, len, flag, &s);
    if (code != SPI_ALL_RIGHT)
        return code;
    int error = 0;
    GifFileType* gif = DGifOpen(&s, readSource, &error);
    if (!gif) {
        closeSource(&s);
        return SPI_NOT_SUPPORT;
    }
    code = job(gif, context);
    DGifCloseFile(gif, NULL);
    closeSource(&s);
    return code;
}

int32_t GetPluginInfo(int32_t infono, char* buf, int32_t buflen)
{
    if (infono < 0 || infono >= (int32_t)(sizeof kInfo / sizeof kInfo[0]) || !buf || buflen <= 0)
        return 0;
    size_t n = strlen(kInfo[infono]);
    if (n > (size_t)buflen - 1)
        n = (size_t)buflen - 1;
    memcpy(buf, kInfo[infono], n);
    buf[n] = '\0';
    return (int32_t)n;
}

int32_t IsSupported(const char* filename, const void* dw)
{
    (void)filename;
    if (!dw)
        return 0;
    return memcmp(dw, "GIF87a", 6) == 0 || memcmp(dw, "GIF89a", 6) == 0;
}

static int pictureInfo(GifFileType* gif, void* context)
{
    SPI_PictureInfo* lpInfo = (SPI_PictureInfo*)context;
    Frame f;
    const int code = readToFirstFrame(gif, &f);
    if (code == SPI_ALL_RIGHT) {
        memset(lpInfo, 0, sizeof *lpInfo);
        lpInfo->width = f.canvasWidth;
        lpInfo->height = f.canvasHeight;
        lpInfo->colorDepth = 8;
    }
    return code;
}

int32_t GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SPI_PictureInfo* lpInfo)
{
    if (!lpInfo)
        return SPI_OTHER_ERROR;
    return runOnGif(buf, len, flag, pictureInfo, lpInfo);
}

/* The row of the canvas that the n-th row of an interlaced frame fills. */
static int interlacedRow(int n, int height)
{
    static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        int rows = start[pass] < height ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
        if (n < rows)
            return start[pass] + n * step[pass];
        n -= rows;
    }
    return height;
}

/* What GetPicture asks for. */
typedef struct PictureJob {
    SPI_HLOCAL* pHBInfo;
    SPI_HLOCAL* pHBm;
    SPI_PROGRESS progress;
    intptr_t lData;
} PictureJob;

static int decode(GifFileType* gif, void* context)
{
    const PictureJob* job = (const PictureJob*)context;
    SPI_PROGRESS progress = job->progress;
    const intptr_t lData = job->lData;
    Frame f;
    int code = readToFirstFrame(gif, &f);
    if (code != SPI_ALL_RIGHT)
        return code;
    const int64_t stride = ((int64_t)f.canvasWidth + 3) / 4 * 4;
    if (stride * f.canvasHeight > IFGIF_MAX_BITS)
        return SPI_NO_MEMORY;
    const int ncols = f.colors ? f.colors->ColorCount : 0;

    const size_t infoSize = sizeof(SPI_BITMAPINFOHEADER) + 256 * sizeof(SPI_RGBQUAD);
    unsigned char* info = (unsigned char*)calloc(1, infoSize);
    unsigned char* bits = (unsigned char*)malloc((size_t)(stride * f.canvasHeight));
    GifByteType* line = (GifByteType*)malloc(f.width > 0 ? (size_t)f.width : 1);
    if (!info || !bits || !line) {
        free(info);
        free(bits);
        free(line);
        return SPI_NO_MEMORY;
    }
    SPI_BITMAPINFOHEADER h;
    memset(&h, 0, sizeof h);
    h.biSize = sizeof h;
    h.biWidth = f.canvasWidth;
    h.biHeight = f.canvasHeight;  /* bottom-up rows */
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = SPI_BI_RGB;
    h.biSizeImage = (uint32_t)(stride * f.canvasHeight);
    h.biClrUsed = 256;
    memcpy(info, &h, sizeof h);
    SPI_RGBQUAD* table = (SPI_RGBQUAD*)(info + sizeof h);
    for (int i = 0; i < ncols && i < 256; ++i) {
        table[i].rgbRed = f.colors->Colors[i].Red;
        table[i].rgbGreen = f.colors->Colors[i].Green;
        table[i].rgbBlue = f.colors->Colors[i].Blue;
    }

    /* The colour around a frame smaller than the screen. */
    int fill = ncols < 256 ? ncols : 0;  /* an unused, black entry */
    const int full = f.left == 0 && f.top == 0 && f.width >= f.canvasWidth && f.height >= f.canvasHeight;
    if (!full) {
        if (f.transparent >= 0)
            fill = f.transparent;
        else if (gif->SColorMap)
            fill = gif->SBackGroundColor;
    }
    memset(bits, fill, (size_t)(stride * f.canvasHeight));

    for (int n = 0; n < f.height; ++n) {
        if (DGifGetLine(gif, line, f.width) == GIF_ERROR) {
            code = SPI_OUT_OF_ORDER;
            break;
        }
        const int y = f.top + (f.interlace ? interlacedRow(n, f.height) : n);
        if (y < f.canvasHeight) {
            unsigned char* row = bits + (int64_t)(f.canvasHeight - 1 - y) * stride;
            for (int x = 0; x < f.width && f.left + x < f.canvasWidth; ++x)
                row[f.left + x] = line[x];
        }
        if (progress && progress(n + 1, f.height, lData)) {
            code = SPI_ABORT;
            break;
        }
    }
    free(line);
    if (code != SPI_ALL_RIGHT) {
        free(info);
        free(bits);
        return code;
    }
    *job->pHBInfo = info;
    *job->pHBm = bits;
    return SPI_ALL_RIGHT;
}

int32_t GetPicture(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* pHBInfo, SPI_HLOCAL* pHBm,
                   SPI_PROGRESS lpPrgressCallback, intptr_t lData)
{
    if (!pHBInfo || !pHBm)
        return SPI_OTHER_ERROR;
    *pHBInfo = NULL;
    *pHBm = NULL;
    PictureJob job = {pHBInfo, pHBm, lpPrgressCallback, lData};
    return runOnGif(buf, len, flag, decode, &job);
}
