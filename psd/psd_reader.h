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

/* The form of the rows psd_read_row delivers (PsdContext.layout). */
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

struct PsdReaderState;

typedef struct PsdContext {
    int32_t width;   /* pixels per row, 1 to 30000 */
    int32_t height;  /* rows, 1 to 30000 */
    int32_t layout;  /* PsdRowLayout */
    float hres;      /* pixels per inch, 0.0 when the file names none */
    float vres;
    struct PsdReaderState* m_state; /* everything else the reader keeps; private */
} PsdContext;

/* Opens and checks the whole file, holds its image data and closes it again.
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
 * written. */
int psd_read_row(PsdContext* context, uint8_t* row, int32_t rowIndex);

/* Frees the context and everything it holds; a null context is allowed. Returns PSD_OK. */
int psd_close(PsdContext* context);

#ifdef __cplusplus
}
#endif

#endif
