/*
 * The picture plug-in interface: the published functions a picture plug-in
 * exports and the structures they exchange, for plug-ins that are Linux shared
 * objects with the extension ".spi".
 *
 * The functions keep their published names, arguments and answers, with C
 * linkage and the platform's C calling convention. The 32-bit integer types
 * of the published interface are fixed-width integers here; the values that
 * carry a length, an offset or the caller's data beside pointers (len, lData)
 * are pointer-sized.
 *
 * Local-memory handles: a handle is a block from malloc() and is the memory
 * itself. The plug-in allocates the blocks it answers (bitmap information,
 * bitmap bits, the information text); the host measures them with
 * malloc_usable_size() and frees them with free().
 *
 * Texts (plug-in information, file names) are bytes: file names in the file
 * system's encoding, information texts in UTF-8 (code page 932 is read too).
 */
#ifndef QC_SUSIEAPI_H
#define QC_SUSIEAPI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* SPI_HLOCAL;

/* Answers of the functions. */
enum {
    SPI_NO_FUNCTION = -1,    /* not implemented */
    SPI_ALL_RIGHT = 0,       /* success */
    SPI_ABORT = 1,           /* the progress callback answered nonzero */
    SPI_NOT_SUPPORT = 2,     /* unknown format */
    SPI_OUT_OF_ORDER = 3,    /* broken data */
    SPI_NO_MEMORY = 4,       /* no memory could be allocated */
    SPI_MEMORY_ERROR = 5,
    SPI_FILE_READ_ERROR = 6,
    SPI_WINDOW_ERROR = 7,
    SPI_OTHER_ERROR = 8
};

/* The source kinds of the flag argument (its low three bits). */
enum {
    SPI_INPUT_FILE = 0,    /* buf is a file name, len the offset into the file */
    SPI_INPUT_MEMORY = 1   /* buf is the data, len its length */
};

#pragma pack(push, 1)
typedef struct SPI_PictureInfo {
    int32_t left, top;         /* where the picture lies */
    int32_t width, height;     /* its size in pixels */
    uint16_t x_density;        /* pixel density */
    uint16_t y_density;
    int16_t colorDepth;        /* bits per pixel */
    SPI_HLOCAL hInfo;          /* a text block of the picture, or none */
} SPI_PictureInfo;
#pragma pack(pop)

/* The device-independent bitmap the decoding functions answer. */
#pragma pack(push, 2)
typedef struct SPI_BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;          /* positive: bottom-up rows; negative: top-down */
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;    /* SPI_BI_RGB */
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} SPI_BITMAPINFOHEADER;

typedef struct SPI_RGBQUAD {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
} SPI_RGBQUAD;

typedef struct SPI_BITMAPFILEHEADER {
    uint16_t bfType;
    uint32_t bfSize;
    uint16_t bfReserved1;
    uint16_t bfReserved2;
    uint32_t bfOffBits;
} SPI_BITMAPFILEHEADER;
#pragma pack(pop)

enum { SPI_BI_RGB = 0 };

/* Answers nonzero to make the plug-in stop. */
typedef int32_t (*SPI_PROGRESS)(int32_t nNum, int32_t nDenom, intptr_t lData);

typedef int32_t (*SPI_GetPluginInfo)(int32_t infono, char* buf, int32_t buflen);
typedef int32_t (*SPI_IsSupported)(const char* filename, const void* dw);
typedef int32_t (*SPI_GetPictureInfo)(const char* buf, intptr_t len, uint32_t flag, SPI_PictureInfo* lpInfo);
typedef int32_t (*SPI_GetPicture)(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* pHBInfo,
                                  SPI_HLOCAL* pHBm, SPI_PROGRESS lpPrgressCallback, intptr_t lData);
typedef SPI_GetPicture SPI_GetPreview;
typedef int32_t (*SPI_ConfigurationDlg)(void* parent, int32_t fnc);
typedef int32_t (*SPI_GetArchiveInfo)(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* lphInf);
typedef int32_t (*SPI_GetFileInfo)(const char* buf, intptr_t len, const char* filename, uint32_t flag,
                                   void* lpInfo);
typedef int32_t (*SPI_GetFile)(const char* src, intptr_t len, char* dest, uint32_t flag,
                               SPI_PROGRESS prgressCallback, intptr_t lData);

#ifdef __cplusplus
}
#endif

#endif
