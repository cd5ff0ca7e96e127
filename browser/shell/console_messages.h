#pragma once
// The browser's messages where nobody can see a window: with "/mt", or on a platform with
// no screen. Each message is one line on standard error (or the given stream), naming the
// file or folder it is about; a question is shown the same way and answered No, since
// nobody is there to answer it.

#include "browser/catalog/build_feedback.h"
#include "core/prompter.h"

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace browser {

// "mirune: PATH: TEXT" (or "mirune: TEXT" without a path) as one line: line breaks and
// other control characters of the text or of a hostile name never start another line.
void writeMessageLine(std::FILE* out, std::string_view path, std::string_view text);

class ConsolePrompter : public core::Prompter {
public:
    explicit ConsolePrompter(std::FILE* out = stderr) : m_out(out) {}

    void tell(std::string_view text) override;
    bool askYesNo(std::string_view text) override;
    core::Answer askYesNoCancel(std::string_view text) override;
    std::optional<core::COLORREF> chooseColour(core::COLORREF initial) override;
    // No chooser can be shown: nothing is chosen.
    std::string chooseFolder(std::string_view prompt, std::string_view start) override;

private:
    std::FILE* m_out;
};

// The catalog build of "/mt": messages as lines, no progress dialog, and the count of
// pictures that could not be read for the program's exit status.
class ConsoleBuildFeedback : public BuildFeedback {
public:
    explicit ConsoleBuildFeedback(std::FILE* out = stderr) : m_out(out) {}

    void tell(std::string_view text) override;
    void tellAbout(std::string_view path, std::string_view text) override;
    void pictureNotRead(std::string_view path, const std::vector<std::string>& messages) override;
    void openProgress(int /*range*/) override {}
    bool progressCancelled() override { return false; }
    void stepProgress(std::string_view /*name*/) override {}
    void showCell(const core::Picture& /*smallCell*/) override {}
    void closeProgress() override {}

    int picturesNotRead() const { return int(m_notRead.size()); }

private:
    std::FILE* m_out;
    std::set<std::string, std::less<>> m_notRead;
};

} // namespace browser
