#pragma once
// One file of the conversion tool: loaded (turned as the rotation setting says), scaled
// by the magnification or into the fixed size, sharpened, trimmed of its margins,
// converted to the output type, placed on the base rectangle and written. A PNG with an
// alpha channel may instead be written as an RGBA PNG.
//
// An engine holds the loader, image workers and writers of one run; a run on several
// threads gives every thread its own engine.

#include "core/dib_ctrl.h"
#include "core/png/png_load.h"
#include "core/prompter.h"
#include "cutter/cutout/cut_out_ui.h"
#include "cutter/cutout/output_writer.h"
#include "cutter/tools/conversion/tool_settings.h"

#include <string>
#include <string_view>

namespace cutter {

// ".bmp", ".jpg", ".tif", ".gif" or ".png" for output types 0 to 9; empty above 9.
std::string ExtensionForType(int outputType);

class ConversionEngine {
public:
    // The settings and prompter must outlive the engine. Loading and writing report their
    // failures through the prompter.
    ConversionEngine(const ConversionToolSettings& settings, core::Prompter& prompter);
    ConversionEngine(const ConversionEngine&) = delete;
    ConversionEngine& operator=(const ConversionEngine&) = delete;

    const ConversionToolSettings& settings() const { return m_settings; }
    OutputWriter& writer() { return m_writer; }
    core::CDibCtrl& worker() { return m_dib; }

    // Converts source into the file at output. The file is written under a temporary name
    // and renamed when complete; a file already at output is replaced only with
    // overwrite. The thumbnail goes to progress when one is given, and while a busy
    // source is waited for, progress handles its events and a cancel ends the wait. The
    // source's colour profile and EXIF data go with it (read before anything is written,
    // so a file converted into its own name keeps them). 1 on success, 0 on failure
    // (nothing is left at output then).
    int ConvertOne(const std::string& source, const std::string& output, ProgressSink* progress,
                   bool overwrite);
    // Why the last ConvertOne failed to write, when the system said ("No space left on
    // device"); empty otherwise (what went wrong while reading has been told).
    const std::string& failureReason() const { return m_failureReason; }

    // True when the file is a PNG that keeps an alpha channel when read; tells nothing.
    bool PngHasAlpha(const std::string& path);

private:
    // One source file on its way: its path, its metadata as read, and where it goes.
    struct Job {
        const std::string& source;
        const std::string& output;
        core::PictureMetadata metadata;
        ProgressSink* progress;
        bool overwrite;
    };
    int convertPng(const Job& job);
    // Takes the writer's reason for a failed write; 0.
    int writeFailed();
    int convertAlphaRecord(core::PngRecord record, const Job& job);
    int convertPicture(core::Picture pic, const Job& job);
    core::Picture scale(const core::Picture& pic, double ratio);
    bool tooLarge(int width, int height, const std::string& source);
    bool scaledTooLarge(int width, int height, const std::string& source);

    const ConversionToolSettings& m_settings;
    core::Prompter& m_prompter;
    core::CDibCtrl m_dib;
    core::CPngLoad m_png;
    orvik::CDibCtrlSubs m_subs;
    core::CGreyEnlarger m_greyEnlarger;
    OutputWriter m_writer;
    std::string m_failureReason;
};

} // namespace cutter
