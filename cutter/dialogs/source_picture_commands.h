#pragma once
// The main window's two commands on the document's picture itself: "元画像変換(&G)"
// (cmd::kConvertSource) and "元画像のトリミング(&T)" (cmd::kTrimSource), with their dialog and the
// wait cursor. Their enable rules are CanConvertSource and CanTrimSource (cutter/convert).

#include "core/profile.h"

class QWidget;

namespace cutter {

class CTrimoraDoc;

// Command cmd::kConvertSource: the conversion dialog (sharpening offered unless the
// document keeps a PNG's alpha channel); after "変　換", the question and the conversion.
// Questions and messages go through the document's prompter. True when the picture was
// converted.
bool runSourceConversion(QWidget* parent, CTrimoraDoc& doc, core::Profile& profile);

// Command cmd::kTrimSource: the question, then the picture trimmed to the one selected
// frame and every frame deleted. True when the picture was trimmed.
bool runSourceTrimming(CTrimoraDoc& doc);

} // namespace cutter
