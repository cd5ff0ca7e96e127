#pragma once
// A cutter document for benchmarks, with no windows behind it: its messages go to
// standard error (a benchmark that shows one has gone wrong), every question is answered
// No, nothing is written and the settings are the defaults.

#include "core/defaults_profile.h"
#include "cutter/document/picture_writer.h"
#include "cutter/document/trimora_doc.h"

#include <cstdio>
#include <optional>
#include <string>

namespace bench {

// Messages go to standard error; every yes/no question gets the one answer given.
class StderrPrompter : public core::Prompter {
public:
    explicit StderrPrompter(bool answer = false) : m_answer(answer) {}
    void tell(std::string_view text) override { std::fprintf(stderr, "message: %.*s\n", int(text.size()), text.data()); }
    bool askYesNo(std::string_view) override { return m_answer; }
    core::Answer askYesNoCancel(std::string_view) override { return m_answer ? core::Answer::Yes : core::Answer::No; }
    std::optional<core::COLORREF> chooseColour(core::COLORREF) override { return std::nullopt; }
    std::string chooseFolder(std::string_view, std::string_view) override { return {}; }

private:
    bool m_answer;
};

class NoWriter : public cutter::PictureWriter {
public:
    bool writePicture(const std::string&, const core::Picture&, const core::PictureMetadata&) override { return false; }
    bool writeAlphaRecord(const std::string&, const core::PngRecord&, const core::PictureMetadata&) override { return false; }
};

struct HeadlessDocument {
    StderrPrompter prompter;
    core::DefaultsProfile profile;
    NoWriter writer;
    cutter::CTrimoraDoc doc{prompter, profile, writer};
};

} // namespace bench
