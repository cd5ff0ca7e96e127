// Every command of the main window run through its menu action, each checked by what its
// handler did: a file written, a dialog shown and answered, the frames, the view or the
// window changed. With a picture open every command is reached; without one, those that
// need it are disabled and change nothing.

#include "main_window_fixture.h"

#include "cutter/commands/command_ids.h"
#include "cutter/dialogs/cut_out_dlg.h"
#include "cutter/dialogs/g_conv_dlg2.h"
#include "cutter/dialogs/mk_wk_mesh_dlg.h"
#include "cutter/document/frame_info_file.h"
#include "cutter/shell/about_dlg.h"
#include "cutter/shell/accelerators.h"
#include "cutter/shell/frame_dialog_link.h"
#include "cutter/shell/local_help_dlg.h"
#include "cutter/shell/menu_layout.h"
#include "cutter/shell/status_bar.h"
#include "cutter/tools/windows/bat_proc_dlg.h"
#include "cutter/tools/windows/g_conv_dlg.h"
#include "cutter/view/zoom_table.h"
#include "core/orvik32.h"
#include "shell_common/utf8_text.h"
#include "support/modal_answer.h"
#include "support/picture_builders.h"
#include "support/qt_test_suites.h"
#include "support/sample_metadata.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <map>
#include <set>

using namespace cutter;

namespace {

using shelltest::Window;

// What one command does: an optional preparation, then the check of its effect.
struct Effect {
    std::function<void(Window&)> prepare;
    std::function<void(Window&)> check;
};

std::vector<Rect> rectsOf(const CTrimoraDoc& doc)
{
    std::vector<Rect> out;
    for (int i = 0; i < kFrameLimit; ++i)
        if (doc.IsFrame(i))
            out.push_back(doc.GetFrame(i).rect);
    return out;
}

// The gaps between neighbouring frames along one axis, in their order on it.
std::vector<int> gapsOf(const CTrimoraDoc& doc, bool across)
{
    std::vector<Rect> rects = rectsOf(doc);
    std::sort(rects.begin(), rects.end(),
              [across](const Rect& a, const Rect& b) { return across ? a.left < b.left : a.top < b.top; });
    std::vector<int> gaps;
    for (size_t i = 1; i < rects.size(); ++i)
        gaps.push_back(across ? rects[i].left - rects[i - 1].right : rects[i].top - rects[i - 1].bottom);
    return gaps;
}

// Every frame has the key frame's value of f.
bool allLikeKey(const CTrimoraDoc& doc, const std::function<int(const Rect&)>& f)
{
    const int key = doc.KeyIndex();
    if (key < 0)
        return false;
    for (const Rect& r : rectsOf(doc))
        if (f(r) != f(doc.GetFrame(key).rect))
            return false;
    return true;
}

} // namespace

class MainFrameCommandsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_picture;
    QString m_other;
    // The type of the last modal window answered, as the handler showed it.
    QString m_modal;

    // Answers the next modal window, which must be a Dialog: act answers it, and m_modal
    // notes that it was one. Anything else is rejected and noted as unexpected.
    template <typename Dialog>
    void answer(std::function<void(Dialog*)> act)
    {
        m_modal.clear();
        testpic::onNextModal([this, act](QWidget* modal) {
            if (auto* dialog = dynamic_cast<Dialog*>(modal)) {
                m_modal = QString::fromLatin1(typeid(Dialog).name());
                act(dialog);
            } else {
                m_modal = QStringLiteral("unexpected ") + QString::fromLatin1(modal->metaObject()->className());
                if (auto* other = qobject_cast<QDialog*>(modal))
                    other->reject();
                else
                    modal->close();
            }
        });
    }
    template <typename Dialog>
    void rejectNext()
    {
        answer<Dialog>([](Dialog* d) { d->reject(); });
    }
    template <typename Dialog>
    bool answered() const
    {
        return m_modal == QString::fromLatin1(typeid(Dialog).name());
    }
    // The file dialog takes path and closes as its button does.
    void chooseFile(const QString& path)
    {
        answer<QFileDialog>([path](QFileDialog* chooser) {
            chooser->selectFile(path);
            static_cast<QDialog*>(chooser)->accept();
        });
    }

    std::map<int, Effect> effects()
    {
        std::map<int, Effect> e;
        const QString dir = m_dir.path();

        // ---- File ----
        e[cmd::kFileOpen] = {[this](Window&) { chooseFile(m_other); },
                             [](Window& w) { QCOMPARE(w.frame->windowTitle(), QString("other.png - Trimorex")); }};
        e[cmd::kOpenFromClipboard] = {
            [](Window& w) {
                QImage image(30, 20, QImage::Format_RGB32);
                image.fill(qRgb(10, 200, 30));
                QGuiApplication::clipboard()->setImage(image);
                QTRY_VERIFY(w.router().isEnabled(cmd::kOpenFromClipboard));
            },
            [](Window& w) {
                QCOMPARE(w.frame->windowTitle(), QString("無題.bmp - Trimorex"));
                Rect size;
                QVERIFY(w.doc.PictureRect(size));
                QCOMPARE(size, (Rect{0, 0, 30, 20}));
                QCOMPARE(w.doc.FrameCount(), 0);
                QCOMPARE(w.frame->trimoraStatusBar().paneText(1), QString());
            }};
        e[cmd::kCopyToClipboard] = {[](Window&) { QGuiApplication::clipboard()->clear(); },
                                    [](Window&) {
                                        const QImage copied = qvariant_cast<QImage>(
                                            QGuiApplication::clipboard()->mimeData()->imageData());
                                        QCOMPARE(copied.size(), QSize(200, 150));
                                    }};
        e[cmd::kFileClose] = {{}, [](Window& w) {
                                  QVERIFY(!w.doc.hasPicture());
                                  QCOMPARE(w.frame->windowTitle(), QString("無題 - Trimorex"));
                                  QCOMPARE(w.frame->trimoraStatusBar().paneText(1), QString());
                              }};
        e[cmd::kFileSave] = {[this](Window&) { QVERIFY(QFile::remove(m_picture)); },
                             [this](Window&) { QCOMPARE(QImage(m_picture).size(), QSize(200, 150)); }};
        const QString savedAs = dir + "/saved-as.bmp";
        e[cmd::kFileSaveAs] = {[this, savedAs](Window&) { chooseFile(savedAs); },
                               [savedAs](Window& w) {
                                   QCOMPARE(QImage(savedAs).size(), QSize(200, 150));
                                   QCOMPARE(w.frame->windowTitle(), QString("saved-as.bmp - Trimorex"));
                               }};
        e[cmd::kFilePrintSetup] = {[this](Window&) { rejectNext<QPageSetupDialog>(); },
                                   [this](Window&) { QVERIFY(answered<QPageSetupDialog>()); }};
        const QString pdf = dir + "/printed.pdf";
        e[cmd::kFilePrint] = {[this, pdf](Window& w) {
                                  w.view().printer().setOutputFormat(QPrinter::PdfFormat);
                                  w.view().printer().setOutputFileName(pdf);
                                  answer<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
                              },
                              [this, pdf](Window&) {
                                  QVERIFY(answered<QPrintDialog>());
                                  QTRY_VERIFY(QFileInfo(pdf).size() > 1000);
                              }};
        e[cmd::kFilePrintPreview] = {[this](Window&) { rejectNext<QPrintPreviewDialog>(); },
                                     [this](Window&) { QVERIFY(answered<QPrintPreviewDialog>()); }};
        for (int i = 0; i < shell::kRecentFileCount; ++i) {
            auto expected = std::make_shared<QString>();
            e[cmd::kRecentFileFirst + i] = {
                [i, expected](Window& w) {
                    if (size_t(i) < w.frame->recentFiles().paths().size())
                        *expected = QFileInfo(shell::toQString(w.frame->recentFiles().paths()[size_t(i)])).fileName();
                },
                [expected](Window& w) {
                    QCOMPARE(w.frame->windowTitle(), *expected + " - Trimorex");
                    QCOMPARE(w.doc.FrameCount(), 0);  // a fresh open
                }};
        }
        e[cmd::kAppExit] = {{}, [](Window& w) {
                                QTRY_VERIFY(!w.frame->isVisible());
                                w.frame->show();
                                QVERIFY(QTest::qWaitForWindowExposed(w.frame.get()));
                                QApplication::setActiveWindow(w.frame.get());
                            }};
        e[cmd::kBatch] = {[this](Window&) { rejectNext<CBatProcDlg>(); },
                          [this](Window&) { QVERIFY(answered<CBatProcDlg>()); }};
        e[cmd::kConversionTool] = {[this](Window&) { rejectNext<CGconvDlg>(); },
                                   [this](Window&) { QVERIFY(answered<CGconvDlg>()); }};

        // ---- Edit ----
        auto before = std::make_shared<std::vector<Rect>>();
        e[cmd::kUndo] = {[before](Window& w) {
                             *before = rectsOf(w.doc);
                             w.router().action(cmd::kAlignLeft)->trigger();
                             QVERIFY(rectsOf(w.doc) != *before);
                         },
                         [before](Window& w) { QCOMPARE(rectsOf(w.doc), *before); }};
        e[cmd::kRedo] = {[before](Window& w) {
                             w.router().action(cmd::kAlignLeft)->trigger();
                             *before = rectsOf(w.doc);
                             w.router().action(cmd::kUndo)->trigger();
                         },
                         [before](Window& w) { QCOMPARE(rectsOf(w.doc), *before); }};
        e[cmd::kCut] = {{}, [](Window& w) {
                            QCOMPARE(w.doc.FrameCount(), 0);
                            QCOMPARE(w.doc.clipboardCount(), 3);
                        }};
        e[cmd::kCopy] = {{}, [](Window& w) {
                             QCOMPARE(w.doc.FrameCount(), 3);
                             QCOMPARE(w.doc.clipboardCount(), 3);
                         }};
        e[cmd::kPaste] = {[](Window& w) { w.router().action(cmd::kCopy)->trigger(); },
                          [](Window& w) { QCOMPARE(w.doc.FrameCount(), 6); }};
        e[cmd::kDelete] = {[](Window& w) { w.prompter.answerYesNo(true); },
                           [](Window& w) { QCOMPARE(w.doc.FrameCount(), 0); }};
        e[cmd::kSelectAll] = {[](Window& w) { w.doc.DeselectAll(); },
                              [](Window& w) { QCOMPARE(w.doc.SelectedCount(), 3); }};
        e[cmd::kConvertSource] = {[this](Window&) { rejectNext<CGConvDlg2>(); },
                                  [this](Window&) { QVERIFY(answered<CGConvDlg2>()); }};
        e[cmd::kTrimSource] = {[](Window& w) {
                                   w.doc.DeselectAll();
                                   w.doc.SelectFrame(0);
                                   w.prompter.answerYesNo(true);
                               },
                               [](Window& w) {
                                   Rect size;
                                   QVERIFY(w.doc.PictureRect(size));
                                   QCOMPARE(size, (Rect{0, 0, 40, 30}));  // frame 0
                               }};

        // ---- View ----
        // The bars show and hide; each is put back as it was.
        const std::pair<int, std::function<QWidget*(Window&)>> bars[] = {
            {cmd::kViewToolBar, [](Window& w) -> QWidget* { return w.frame->toolBars().main; }},
            {cmd::kViewAlignBar, [](Window& w) -> QWidget* { return w.frame->toolBars().align; }},
            {cmd::kViewSizeBar, [](Window& w) -> QWidget* { return w.frame->toolBars().size; }},
            {cmd::kViewStatusBar, [](Window& w) -> QWidget* { return &w.frame->trimoraStatusBar(); }},
        };
        for (const auto& [id, barOf] : bars)
            e[id] = {[barOf = barOf](Window& w) { QVERIFY(!barOf(w)->isHidden()); },
                     [id = id, barOf = barOf](Window& w) {
                         QVERIFY(barOf(w)->isHidden());
                         w.router().action(id)->trigger();
                         QVERIFY(!barOf(w)->isHidden());
                     }};
        for (int index = 0; index < zoom::kEntryCount; ++index)
            e[zoom::kTable[size_t(index)].commandId] = {
                [index](Window& w) { w.view().OnZoomIndex(index == 6 ? 7 : 6); },
                [index](Window& w) {
                    QCOMPARE(w.view().zoomIndex(), index);
                    QVERIFY(w.router().action(zoom::kTable[size_t(index)].commandId)->isChecked());
                }};
        e[cmd::kWholeView] = {[](Window& w) { w.view().OnZoomIndex(7); },
                              [](Window& w) { QCOMPARE(w.view().zoomIndex(), 0); }};
        e[cmd::kZoomIn] = {[](Window& w) { w.view().OnZoomIndex(6); },
                           [](Window& w) { QCOMPARE(w.view().zoomIndex(), 7); }};
        e[cmd::kZoomOut] = {[](Window& w) { w.view().OnZoomIndex(7); },
                            [](Window& w) { QCOMPARE(w.view().zoomIndex(), 6); }};
        e[cmd::kPreviousZoom] = {[](Window& w) {
                                     w.view().OnZoomIndex(7);
                                     w.view().OnZoomIndex(9);
                                 },
                                 [](Window& w) { QCOMPARE(w.view().zoomIndex(), 7); }};
        e[cmd::kZoomRectTool] = {{}, [](Window& w) { QCOMPARE(w.view().mouseMode(), int(kMouseZoomRect)); }};
        e[cmd::kZoom100Tool] = {{}, [](Window& w) { QCOMPARE(w.view().mouseMode(), int(kMouseZoom100)); }};
        e[cmd::kFrameNames] = {[](Window& w) { QVERIFY(!w.view().frameNamesShown()); },
                               [](Window& w) { QVERIFY(w.view().frameNamesShown()); }};
        const std::pair<int, int> modes[] = {{cmd::kModeOutlineXor, kDisplayOutlineXor},
                                             {cmd::kModeAreaXor, kDisplayAreaInvert},
                                             {cmd::kModeOutlineColour, kDisplayOutlineColour}};
        for (const auto& [id, mode] : modes)
            e[id] = {[mode = mode](Window& w) {
                         w.router().action(mode == kDisplayAreaInvert ? cmd::kModeOutlineXor : cmd::kModeAreaXor)
                             ->trigger();
                     },
                     [mode = mode](Window& w) { QCOMPARE(w.view().displayMode(), mode); }};
        e[cmd::kFrameColour] = {[](Window& w) { w.prompter.answerColour(0x123456); },
                                [](Window& w) { QCOMPARE(w.view().frameColour(), 0x123456u); }};
        e[cmd::kBackgroundColour] = {[](Window& w) { w.prompter.answerColour(0x203040); },
                                     [](Window& w) { QCOMPARE(w.view().backgroundColour(), 0x203040u); }};
        e[cmd::kFrameProperties] = {{}, [](Window& w) {
                                        CWkPropDlg* dialog = w.frame->frameDialogs().propertyDialog();
                                        QVERIFY(dialog != nullptr && dialog->isVisible());
                                        QCOMPARE(dialog->mode(), int(kPropertySeveral));
                                        w.router().action(cmd::kFrameProperties)->trigger();
                                        QVERIFY(w.frame->frameDialogs().propertyDialog() == nullptr);
                                    }};

        // ---- Layout ----
        e[cmd::kSelectMode] = {[](Window& w) { w.view().setMouseMode(kMouseCreate); },
                               [](Window& w) { QCOMPARE(w.view().mouseMode(), int(kMouseSelect)); }};
        e[cmd::kCreateMode] = {{}, [](Window& w) { QCOMPARE(w.view().mouseMode(), int(kMouseCreate)); }};
        const std::pair<int, std::function<int(const Rect&)>> arrangements[] = {
            {cmd::kAlignLeft, [](const Rect& r) { return r.left; }},
            {cmd::kAlignHorizontalCentre, [](const Rect& r) { return (r.left + r.right) / 2; }},
            {cmd::kAlignRight, [](const Rect& r) { return r.right; }},
            {cmd::kAlignTop, [](const Rect& r) { return r.top; }},
            {cmd::kAlignVerticalCentre, [](const Rect& r) { return (r.top + r.bottom) / 2; }},
            {cmd::kAlignBottom, [](const Rect& r) { return r.bottom; }},
            {cmd::kSameWidth, [](const Rect& r) { return r.width(); }},
            {cmd::kSameHeight, [](const Rect& r) { return r.height(); }},
            {cmd::kSameSize, [](const Rect& r) { return r.width() * 1000 + r.height(); }},
        };
        for (const auto& [id, value] : arrangements)
            e[id] = {[value = value](Window& w) {
                         w.doc.GetFrame(0).rect.right = 45;  // one narrower frame
                         QVERIFY(!allLikeKey(w.doc, value));
                     },
                     [value = value](Window& w) { QVERIFY(allLikeKey(w.doc, value)); }};
        for (bool across : {true, false})
            e[across ? cmd::kSpaceAcross : cmd::kSpaceDown] = {
                [across](Window& w) {
                    w.doc.GetFrame(1).rect = across ? Rect{85, 17, 125, 49} : Rect{70, 50, 110, 82};
                    const std::vector<int> gaps = gapsOf(w.doc, across);
                    QVERIFY(gaps[0] != gaps[1]);
                },
                [across](Window& w) {
                    const std::vector<int> gaps = gapsOf(w.doc, across);
                    QVERIFY2(std::abs(gaps[0] - gaps[1]) <= 1, qPrintable(QStringLiteral("%1 %2").arg(gaps[0]).arg(gaps[1])));
                }};
        const QString cutFolder = dir + "/cut";
        e[cmd::kCutOut] = {[this, cutFolder](Window&) {
                               QVERIFY(QDir().mkpath(cutFolder));
                               answer<CCutOutDlg>([cutFolder](CCutOutDlg* d) {
                                   testpic::namedChild<QRadioButton>(*d, "allFramesRadio")->setChecked(true);
                                   testpic::namedChild<QLineEdit>(*d, "folderEdit")->setText(cutFolder);
                                   QTest::mouseClick(testpic::namedChild<QPushButton>(*d, "okButton"), Qt::LeftButton);
                               });
                           },
                           [this, cutFolder](Window&) {
                               QVERIFY(answered<CCutOutDlg>());
                               QCOMPARE(QDir(cutFolder).entryList(QDir::Files).size(), 3);
                           }};

        // ---- Tools and help ----
        const QString stored = dir + "/stored.wif";
        e[cmd::kStoreFrameInfo] = {[this, stored](Window& w) {
                                       w.doc.setFramesUnsaved(true);
                                       chooseFile(stored);
                                   },
                                   [stored](Window& w) {
                                       QVERIFY(QFileInfo(stored).size() > 0);
                                       QVERIFY(!w.doc.framesUnsaved());
                                   }};
        const QString layout = dir + "/layout.wif";
        e[cmd::kReadFrameInfo] = {[this, layout](Window& w) {
                                      QVERIFY(StoreFrameInfo(w.doc, shell::toUtf8String(layout)));
                                      w.doc.ClearFrames();
                                      chooseFile(layout);
                                  },
                                  [](Window& w) { QCOMPARE(w.doc.FrameCount(), 3); }};
        e[cmd::kFrameMesh] = {[this](Window&) { rejectNext<CMkWkMeshDlg>(); },
                              [this](Window&) { QVERIFY(answered<CMkWkMeshDlg>()); }};
        e[cmd::kAbout] = {[this](Window&) { rejectNext<CAboutDlg>(); },
                          [this](Window&) { QVERIFY(answered<CAboutDlg>()); }};
        for (const auto& [id, line] : {std::pair{cmd::kHelpShortcut, "Ctrl+O"}, std::pair{cmd::kHelpMacro, "%D"}}) {
            auto text = std::make_shared<QString>();
            e[id] = {[this, text](Window&) {
                         QDir::setCurrent(QString::fromUtf8(TRIMORA_SOURCE_DIR "/cutter/shell/resources"));
                         answer<CLocalHelpDlg>([text](CLocalHelpDlg* d) {
                             *text = d->text();
                             d->accept();
                         });
                     },
                     [this, text, line = line](Window& w) {
                         QVERIFY(answered<CLocalHelpDlg>());
                         QVERIFY2(text->contains(QString::fromLatin1(line)), qPrintable(*text));
                         QVERIFY(w.prompter.shown().empty());
                     }};
        }
        return e;
    }

    // Opens the test picture again with three frames, all selected, the last the key.
    void reset(Window& w)
    {
        // What a command changed in the picture is given up without a question.
        w.doc.SetModifiedFlag(false);
        w.doc.setFramesUnsaved(false);
        shelltest::writePicture(m_dir, "picture.png", QSize(200, 150));
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(m_picture)));
        w.makeFrames();
        w.view().setMouseMode(kMouseSelect);
        w.prompter.clearShown();
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        m_picture = shelltest::writePicture(m_dir, "picture.png", QSize(200, 150));
        m_other = shelltest::writePicture(m_dir, "other.png", QSize(120, 90));
    }
    void cleanup() { TRIMORA_VERIFY_HELPERS(); }

    void everyCommandDoesItsWorkWithAPictureOpen()
    {
        const QString previous = QDir::currentPath();
        Window w;
        std::set<int> ids;
        for (int id : menuCommandIds())
            ids.insert(id);
        for (const Accelerator& a : acceleratorTable())
            ids.insert(a.id);
        std::map<int, Effect> table = effects();
        for (int id : ids) {
            const QString name = QStringLiteral("command %1").arg(id);
            reset(w);
            const Effect effect = table.count(id) ? table.at(id) : Effect{};
            if (effect.prepare)
                effect.prepare(w);
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(name));
            w.router().refresh();
            const bool enabled = w.router().isEnabled(id);
            QCOMPARE(w.router().action(id)->isEnabled(), enabled);
            QVERIFY2(!enabled || effect.check, qPrintable(name + " has no check of what it does"));
            if (!enabled) {
                // With a picture open only the browser link and the recent files not yet
                // there are unavailable.
                QVERIFY2(id == cmd::kMirune || (id > cmd::kRecentFileFirst &&
                                                 id < cmd::kRecentFileFirst + shell::kRecentFileCount),
                         qPrintable(name));
                continue;
            }
            w.router().action(id)->trigger();
            QTRY_VERIFY2(QApplication::activeModalWidget() == nullptr, qPrintable(name));
            effect.check(w);
            QVERIFY2(!QTest::currentTestFailed(), qPrintable(name));
            QDir::setCurrent(previous);
        }
    }

    void theCutOutDialogsMetadataSettingDecidesWhatTheFilesCarry_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("checked: the frames keep the profile and EXIF data") << true;
        QTest::newRow("unchecked: the frames carry none") << false;
    }

    void theCutOutDialogsMetadataSettingDecidesWhatTheFilesCarry()
    {
        QFETCH(bool, keep);
        const std::vector<uint8_t> profile = testpic::adobeRgbProfile();
        if (profile.empty())
            QSKIP("no ICC profiles in /usr/share/color/icc/ghostscript");
        const QString picture = m_dir.path() + "/camera.jpg";
        QCOMPARE(orvik::CJpgLoad().JpgSave(shell::toUtf8String(picture).c_str(), testpic::photoLike(200, 150, 2),
                                           {profile, testpic::sampleExifBlock(false, 6, 200, 150)}),
                 0);
        const QString folder = m_dir.path() + (keep ? "/kept" : "/stripped");
        QVERIFY(QDir().mkpath(folder));
        Window w;
        QVERIFY(w.frame->openDocumentFile(shell::toUtf8String(picture)));
        w.makeFrames();
        for (int i = 0; i < kFrameLimit; ++i)
            if (w.doc.IsFrame(i))
                w.doc.GetFrame(i).outputType = 3; // JPEG full colour
        answer<CCutOutDlg>([folder, keep](CCutOutDlg* d) {
            testpic::namedChild<QLineEdit>(*d, "folderEdit")->setText(folder);
            auto* check = testpic::namedChild<QCheckBox>(*d, "metadataCheck");
            if (check->isChecked() != keep)
                QTest::mouseClick(check, Qt::LeftButton);
            QTest::mouseClick(testpic::namedChild<QPushButton>(*d, "okButton"), Qt::LeftButton);
        });
        w.router().action(cmd::kCutOut)->trigger();
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(answered<CCutOutDlg>());
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 3);
        for (const QString& name : files) {
            const core::PictureMetadata back = testpic::jpegMetadata(shell::toUtf8String(folder + "/" + name));
            QCOMPARE(back.iccProfile == profile, keep);
            QCOMPARE(testpic::exifNumber(back.exif, 274), keep ? int64_t(1) : int64_t(-1));
        }
    }

    void withoutAPictureItsCommandsAreDisabledAndDoNothing()
    {
        Window w;
        std::set<int> ids;
        for (int id : menuCommandIds())
            ids.insert(id);
        QGuiApplication::clipboard()->clear();
        const std::set<int> available = {cmd::kFileOpen, cmd::kAppExit, cmd::kBatch, cmd::kConversionTool,
                                          cmd::kViewToolBar, cmd::kViewAlignBar, cmd::kViewSizeBar,
                                          cmd::kViewStatusBar, cmd::kFrameNames, cmd::kModeOutlineXor,
                                          cmd::kModeAreaXor, cmd::kModeOutlineColour, cmd::kFrameColour,
                                          cmd::kBackgroundColour, cmd::kAbout, cmd::kHelpShortcut,
                                          cmd::kHelpMacro};
        w.router().refresh();
        for (int id : ids) {
            const QString name = QStringLiteral("command %1").arg(id);
            QCOMPARE(w.router().action(id)->isEnabled(), w.router().isEnabled(id));
            QVERIFY2(w.router().isEnabled(id) == (available.count(id) > 0), qPrintable(name));
            if (available.count(id))
                continue;
            w.router().action(id)->trigger();
            QVERIFY2(!w.doc.hasPicture() && w.doc.FrameCount() == 0 && w.view().zoomIndex() == 0 &&
                         w.view().mouseMode() == kMouseSelect && w.frame->frameDialogs().propertyDialog() == nullptr,
                     qPrintable(name));
            QCOMPARE(w.frame->windowTitle(), QString("無題 - Trimorex"));
        }
        QVERIFY(w.prompter.shown().empty());
    }
};

TRIMORA_QTEST_SUITE(MainFrameCommandsTest)
#include "main_frame_commands_test.moc"
