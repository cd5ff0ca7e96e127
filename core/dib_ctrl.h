#pragma once
// CDibCtrl: the image service object every user of pictures owns. It converts, crops,
// scales and sharpens picture records (core/picture.h) and reports failures through a
// replaceable message reporter; loading by type builds on the readers it holds.
//
// Every operation first checks its record against the block that holds it: a null,
// unmarked or damaged record gives a null picture without a message.
//
// Its parts, in core/dibctrl/: dib_ctrl.cpp (life, reporter, size limit), crop.cpp,
// depth_conversions.cpp, colour_reduction.cpp, scale.cpp, sharpen.cpp,
// grey_enlarger.cpp (CGreyEnlarger) and load_picture_file.cpp (loading by type, over the
// readers and the table in core/loading/format_loaders.h).

#include "core/colorref.h"
#include "core/loading/format_loaders.h"
#include "core/loading/type_detection.h"
#include "core/orvik32.h"
#include "core/picture.h"

#include <functional>
#include <string_view>

namespace core {

// A rectangle in picture coordinates counted from the top-left corner; right and
// bottom are exclusive.
struct CropRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CDibCtrl {
public:
    using Reporter = std::function<void(std::string_view)>;

    // The browser's loader has no settable limit: it refuses pictures over 200000 pixels
    // a side, and a failed allocation is silent.
    enum class Flavour { Cutter, Browser };
    static constexpr int kBrowserLimit = 200000;

    explicit CDibCtrl(Flavour flavour = Flavour::Cutter);
    virtual ~CDibCtrl();
    CDibCtrl(const CDibCtrl&) = delete;
    CDibCtrl& operator=(const CDibCtrl&) = delete;

    // The windowed programs install a message box here; the default writes the text and
    // a newline to stderr. An empty reporter restores the default.
    void setReporter(Reporter reporter);
    void ReportError(std::string_view text) const;

    void SetSizeLimit(int width, int height);
    int sizeLimitWidth() const { return m_limitWidth; }
    int sizeLimitHeight() const { return m_limitHeight; }

    void SetPngBackground(COLORREF colour) { m_pngBackground = colour; }
    COLORREF pngBackground() const { return m_pngBackground; }

    // How long loading keeps trying to open a file that is busy.
    void setOpenRetry(const OpenRetry& retry) { m_openRetry = retry; }
    const OpenRetry& openRetry() const { return m_openRetry; }

    // The picture in the file, read by the type its first bytes carry and turned by the
    // rotation code (0 none, 1 = 90, 2 = 180, 3 = 270 degrees clockwise); null after a
    // message. The caller owns the picture.
    Picture LoadPictureFile(const char* path, int rotation);

    // Width and height of the file opened last by loading.
    int lastWidth() const { return m_lastWidth; }
    int lastHeight() const { return m_lastHeight; }

    // New picture of the part of rect that lies inside the picture; null for depths
    // other than 1, 8, 16 and 24 and when nothing of the rectangle is inside.
    Picture CropPicture(const CropRect& rect, const Picture& pic);

    Picture Conv1to8Grey(const Picture& pic);
    Picture Conv4to8(const Picture& pic);
    Picture Conv1to24(const Picture& pic);
    Picture Conv4to24(const Picture& pic);
    Picture Conv8to24(const Picture& pic);
    Picture Conv16to24(const Picture& pic);
    // 8-bit picture with a 236-colour palette chosen for it, or null.
    Picture Reduce24to8(const Picture& pic);
    Picture Threshold24to1(const Picture& pic, int threshold);
    Picture Threshold8to1(const Picture& pic, int threshold);
    // 1 when the picture is 8-bit and its palette holds a colour that is not grey.
    int HasColourPalette(const Picture& pic);

    // Ratio 1 returns the argument itself (the same block); above 1 EnlargePicture;
    // below 1 a reduction chosen by depth, whose failure is reported.
    Picture ScalePicture(const Picture& pic, double ratio);
    // 24-bit picture of the truncated scaled size, smoothly enlarged.
    Picture EnlargePicture(const Picture& pic, double ratio);
    // The picture scaled to fit inside width x height; may enlarge and may return the
    // argument itself. The ratio used is stored through outRatio when given.
    Picture FitPicture(const Picture& pic, int width, int height, double* outRatio = nullptr);
    // Takes the picture: 4-, 8- and 16-bit pictures become 24-bit first; 24-bit pictures
    // are sharpened in place (a block still shared with another handle is copied first,
    // so that handle never changes); other depths come back unchanged.
    Picture SharpenPicture(Picture pic, int strength);

private:
    // Tells why the open step of the loader failed.
    void reportOpenFailure(LoadStep step, const FormatLoader& loader, const char* path, std::string_view damaged);

    Reporter m_reportError;
    orvik::CDibCtrlSubs m_subs;
    orvik::CGzpack m_gzpack;
    PictureReaders m_readers;
    COLORREF m_pngBackground = 0;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    int m_limitWidth = 0;
    int m_limitHeight = 0;
    bool m_browserLoader = false;
    OpenRetry m_openRetry;
};

// Enlarges 8-bit grey pictures by bilinear sampling.
class CGreyEnlarger {
public:
    // 8-bit grey picture of (int)(factor x side + 0.5) on each axis, or null (a factor
    // of 0 or less, a source that is not 8-bit). Samples that fall outside the source
    // take the background level.
    Picture Enlarge(const Picture& pic, double xFactor, double yFactor, int background);
};

} // namespace core
