#ifndef TRIMORA_PSD_PSD_READER_H
#define TRIMORA_PSD_PSD_READER_H
/* Reads the composite image stored in a Photoshop document, one row at a time.
 *
 *   PsdContext* ctx;
 *   if (psd_open(&ctx, path) == 0) {
 *       ... ctx->width, ctx->height, ctx->layout, ctx->hres, ctx->vres ...
 *       for (int y = 0; y < ctx->height; ++y) psd_read_row(ctx, row, y);
 *       psd_close(ctx);
 *   }
 *
 * Every function returns PSD_OK or a negative PsdResult. Contexts share nothing, so
 * separate contexts may be used on separate threads. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The form of the rows psd_read_row delivers (PsdContext.layout). When an extra channel
 * holds the composite's transparency, greyscale and RGB rows show the document over
 * white: a grey is laid over white by it, RGB colours are never darker than the white
 * showing through (psd_composite_transparency.h tells which channel that is). */
enum PsdRowLayout {
    PSD_ROWS_1BIT = 1,       /* (width+7)/8 bytes of packed bits, most significant first, 1 = black */
    PSD_ROWS_1CH = 2,        /* width bytes */
    PSD_ROWS_1CH_ALPHA = 3,  /* width bytes of channel 0; the alpha channel is not delivered */
    PSD_ROWS_3CH = 4,        /* 3 x width bytes, channels 0, 1, 2 per pixel */
    PSD_ROWS_3CH_ALPHA = 5,  /* as PSD_ROWS_3CH; the alpha channel is not delivered */
    PSD_ROWS_4CH = 6,        /* 4 x width bytes, channels 0 to 3 per pixel */
    PSD_ROWS_4CH_ALPHA = 7   /* as PSD_ROWS_4CH; the alpha channel is not delivered */
};

/* What the entry points return. The sections' own finer codes stay inside the reader. */
enum PsdResult {
    PSD_OK = 0,
    PSD_ERR_ARGUMENT = -1,           /* the address for the context is null */
    PSD_ERR_FILE = -2,               /* the file name is null, or the file cannot be read */
    PSD_ERR_VALUE = -3,              /* an image resource holds a value not accepted */
    PSD_ERR_MEMORY = -4,             /* the context or an image resource's data */
    PSD_ERR_HEADER = -10,
    PSD_ERR_COLOUR_MODE_DATA = -11,
    PSD_ERR_LAYERS = -13,            /* the layer and mask information */
    PSD_ERR_IMAGE_DATA = -14,
    PSD_ERR_ROW = -57,               /* psd_read_row: not the next row, or past the last */
    PSD_ERR_RESOURCE_SIGNATURE = -400 /* an image resource block without "8BIM" */
};

/* The largest side a document may have: ordinary documents, and the large documents
 * of version 2 that psd_open_composite reads. */
enum PsdSideLimit {
    PSD_MAX_SIDE = 30000,
    PSD_MAX_LARGE_SIDE = 300000
};

struct PsdReaderState;

typedef struct PsdContext {
    int32_t width;   /* pixels per row, 1 to 30000 (300000 for psd_open_composite) */
    int32_t height;  /* rows, 1 to 30000 (300000 for psd_open_composite) */
    int32_t layout;  /* PsdRowLayout */
    float hres;      /* pixels per inch, 0.0 when the file names none */
    float vres;
    struct PsdReaderState* m_state; /* everything else the reader keeps; private */
} PsdContext;

/* Opens and checks the whole file, holds its image data and closes it again.
 * A greyscale or RGB document whose file holds no real composite (its version
 * information says so, or the stored one is blank: all white or all black) delivers
 * instead the composition of its visible layers on white, in PSD_ROWS_1CH or
 * PSD_ROWS_3CH; its file then stays open until psd_close, for the layers are decoded
 * band by band as the rows are asked for.
 * PSD_OK: *context holds the new context. PSD_ERR_ARGUMENT, PSD_ERR_FILE and
 * PSD_ERR_MEMORY before the file is read leave *context untouched. Otherwise a section
 * failed and *context is set to null: PSD_ERR_VALUE, PSD_ERR_MEMORY or
 * PSD_ERR_RESOURCE_SIGNATURE (image resources), PSD_ERR_HEADER,
 * PSD_ERR_COLOUR_MODE_DATA, PSD_ERR_LAYERS or PSD_ERR_IMAGE_DATA. */
int psd_open(PsdContext** context, const char* fileName);

/* Writes row rowIndex in the context's layout into row, which must hold at least
 * (width+7)/8 bytes for PSD_ROWS_1BIT, width bytes for layouts 2 and 3, 3 x width for
 * 4 and 5, and 4 x width for 6 and 7. Rows come in order, each once: rowIndex must be
 * the count of rows already delivered and below height, else PSD_ERR_ROW and nothing is
 * written. Composing layers can also run out of memory: PSD_ERR_MEMORY. */
int psd_read_row(PsdContext* context, uint8_t* row, int32_t rowIndex);

/* The colour modes of the file header. */
enum PsdColourMode {
    PSD_MODE_BITMAP = 0,
    PSD_MODE_GREY = 1,
    PSD_MODE_INDEXED = 2,
    PSD_MODE_RGB = 3,
    PSD_MODE_CMYK = 4,
    PSD_MODE_MULTICHANNEL = 7,
    PSD_MODE_DUOTONE = 8,
    PSD_MODE_LAB = 9
};

/* Opens only what the stored composite needs, for documents psd_open refuses: the image
 * resources (but the resolution) and the layers are passed over by their declared
 * lengths, large documents (version 2) and depths 16 and 32 are read, and the context
 * delivers the colour channels of the document's colour mode, 8 bits each: 1 bit for
 * bitmaps (PSD_ROWS_1BIT), one channel for grey, duotone and indexed documents
 * (PSD_ROWS_1CH), three for RGB and Lab and multichannel documents (PSD_ROWS_3CH, or
 * PSD_ROWS_1CH when a multichannel document has fewer), four for CMYK (PSD_ROWS_4CH).
 * 16-bit samples are rounded to 8 bits; 32-bit ones (floats) are clamped to 0 to 1.
 * Documents without a real composite deliver their layers' composition as psd_open's do
 * (8- and 16-bit layers, the latter from their own block). Results and rows as for
 * psd_open. */
int psd_open_composite(PsdContext** context, const char* fileName);

/* The document's colour mode (PsdColourMode), or -1 for a null context. */
int psd_colour_mode(const PsdContext* context);

/* The document's bits per channel (1, 8, 16 or 32), or -1 for a null context. */
int psd_depth(const PsdContext* context);

/* The colour mode data's palette (indexed documents): sets *entries to count values
 * 0xFFRRGGBB and returns count (0 when there is none). */
int psd_palette(const PsdContext* context, const uint32_t** entries);

/* Frees the context and everything it holds; a null context is allowed. Returns PSD_OK. */
int psd_close(PsdContext* context);

#ifdef __cplusplus
}
#endif

#endif
