/* The libvips side of the cut-out benchmark: decode the picture once, then crop the
 * same 10 x 10 frames of 500 x 350, scale each and write it, all in one process.
 *   vips_cut IN OUTDIR EXT SCALE [KERNEL]
 * KERNEL is the resize kernel: "default" (libvips's own, lanczos3) or one of its kernel
 * names, e.g. "linear" for the filter class of the cutter.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vips/vips.h>

static const char *save_options(const char *ext)
{
    if (!strcmp(ext, "jpg")) return "[Q=92]";
    if (!strcmp(ext, "png")) return "[compression=6,filter=all]"; /* as ours: adaptive filters */
    if (!strcmp(ext, "tif")) return "[compression=lzw]";
    if (!strcmp(ext, "gif")) return "";
    if (!strcmp(ext, "bmp")) return ""; /* written by magicksave below */
    return NULL;
}

int main(int argc, char **argv)
{
    if ((argc != 5 && argc != 6) || VIPS_INIT(argv[0]))
        return fprintf(stderr, "usage: vips_cut IN OUTDIR EXT SCALE [KERNEL]\n"), 2;
    const char *dir = argv[2], *ext = argv[3];
    const double scale = atof(argv[4]);
    const char *opts = save_options(ext);
    if (!opts)
        return fprintf(stderr, "unknown extension %s\n", ext), 2;
    int kernel = VIPS_KERNEL_LANCZOS3;
    if (argc == 6 && strcmp(argv[5], "default") != 0) {
        kernel = vips_enum_from_nick(argv[0], VIPS_TYPE_KERNEL, argv[5]);
        if (kernel < 0)
            return fprintf(stderr, "unknown kernel %s\n", argv[5]), 2;
    }
    VipsImage *seq = vips_image_new_from_file(argv[1], "access", VIPS_ACCESS_SEQUENTIAL, NULL);
    VipsImage *src = seq ? vips_image_copy_memory(seq) : NULL;
    if (!src)
        return fprintf(stderr, "%s: %s\n", argv[1], vips_error_buffer()), 1;
    g_object_unref(seq);
    const int grid = 10, fw = 500, fh = 350, cw = src->Xsize / grid, ch = src->Ysize / grid;
    char path[4096];
    for (int r = 0; r < grid; r++)
        for (int c = 0; c < grid; c++) {
            VipsImage *f, *s;
            if (vips_extract_area(src, &f, c * cw + (cw - fw) / 2, r * ch + (ch - fh) / 2, fw, fh, NULL))
                return fprintf(stderr, "extract: %s\n", vips_error_buffer()), 1;
            if (scale != 1.0) {
                if (vips_resize(f, &s, scale, "kernel", kernel, NULL))
                    return fprintf(stderr, "resize: %s\n", vips_error_buffer()), 1;
                g_object_unref(f);
                f = s;
            }
            snprintf(path, sizeof path, "%s/f_%03d.%s%s", dir, r * grid + c, ext, opts);
            const int rc = !strcmp(ext, "bmp") ? vips_magicksave(f, path, "format", "bmp", NULL)
                                               : vips_image_write_to_file(f, path, NULL);
            if (rc)
                return fprintf(stderr, "%s: %s\n", path, vips_error_buffer()), 1;
            g_object_unref(f);
        }
    g_object_unref(src);
    return 0;
}
