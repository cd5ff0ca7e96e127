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
 * Every function returns 0 or a negative code. Contexts share nothing, so separate
 * contexts may be used on separate threads. */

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
 * 0: *context holds the new context. -1: context is null; -2: fileName is null or the
 * file cannot be read; -4: out of memory (both leave *context untouched).
 * Otherwise a section failed and *context is set to null: -3 or -400 (image resources),
 * -4 (memory while reading image resources), -10 (header), -11 (colour mode data),
 * -13 (layer and mask information), -14 (image data). */
int psd_open(PsdContext** context, const char* fileName);

/* Writes row rowIndex in the context's layout into row, which must hold at least
 * (width+7)/8 bytes for PSD_ROWS_1BIT, width bytes for layouts 2 and 3, 3 x width for
 * 4 and 5, and 4 x width for 6 and 7. Rows come in order, each once: rowIndex must be
 * the count of rows already delivered and below height, else -57 and nothing is written. */
int psd_read_row(PsdContext* context, uint8_t* row, int32_t rowIndex);

/* Frees the context and everything it holds; a null context is allowed. Returns 0. */
int psd_close(PsdContext* context);

#ifdef __cplusplus
}
#endif

#endif
