// The accelerator table and its shortcuts on the main window.
#include "cutter/shell/accelerators.h"

#include "cutter/commands/command_ids.h"
#include "shell_common/command_router.h"

#include <QShortcut>
#include <QWidget>

namespace cutter {

const std::vector<Accelerator>& acceleratorTable()
{
    using namespace cmd;
    constexpr auto ctrl = Qt::ControlModifier;
    constexpr auto shift = Qt::ShiftModifier;
    constexpr auto alt = Qt::AltModifier;
    static const std::vector<Accelerator> table = {
        {ctrl | Qt::Key_F, kConversionTool},
        {ctrl | Qt::Key_N, kCutOut},
        {ctrl | Qt::Key_C, kCopy},
        {ctrl | Qt::Key_Insert, kCopy},
        {ctrl | Qt::Key_X, kCut},
        {shift | Qt::Key_Delete, kCut},
        {ctrl | Qt::Key_V, kPaste},
        {shift | Qt::Key_Insert, kPaste},
        {QKeyCombination(Qt::Key_Delete), kDelete},
        {ctrl | Qt::Key_Z, kUndo},
        {alt | Qt::Key_Backspace, kUndo},
        {ctrl | Qt::Key_Y, kRedo},
        {ctrl | Qt::Key_O, kFileOpen},
        {ctrl | Qt::Key_P, kFilePrint},
        {ctrl | Qt::Key_S, kFileSave},
        {ctrl | Qt::Key_G, kConvertSource},
        {ctrl | Qt::Key_L, kAlignLeft},
        {ctrl | Qt::Key_H, kAlignHorizontalCentre},
        {ctrl | Qt::Key_R, kAlignRight},
        {ctrl | Qt::Key_T, kAlignTop},
        {ctrl | Qt::Key_M, kAlignVerticalCentre},
        {ctrl | Qt::Key_B, kAlignBottom},
        {ctrl | Qt::Key_E, kSpaceAcross},
        {ctrl | Qt::Key_D, kSpaceDown},
        {ctrl | Qt::Key_I, kSameWidth},
        {ctrl | Qt::Key_J, kSameHeight},
        {ctrl | Qt::Key_K, kSameSize},
        {ctrl | Qt::Key_A, kSelectAll},
        {ctrl | Qt::Key_Q, kSelectMode},
        {ctrl | Qt::Key_U, kCreateMode},
        {alt | Qt::Key_Return, kFrameProperties},
        // The keypad's Enter is the same key on the platform the table comes from.
        {alt | Qt::KeypadModifier | Qt::Key_Enter, kFrameProperties},
        {QKeyCombination(Qt::Key_F1), kWholeView},
        {QKeyCombination(Qt::Key_F2), kZoomOut},
        {QKeyCombination(Qt::Key_F3), kZoomIn},
        {QKeyCombination(Qt::Key_F4), kZoomFitWidth},
        {QKeyCombination(Qt::Key_F5), kPreviousZoom},
        {QKeyCombination(Qt::Key_F8), kZoomRectTool},
    };
    return table;
}

void installAccelerators(QWidget& window, shell::CommandRouter& router)
{
    for (const Accelerator& accel : acceleratorTable()) {
        auto* shortcut = new QShortcut(QKeySequence(accel.key), &window);
        shortcut->setContext(Qt::WindowShortcut);
        const int id = accel.id;
        QObject::connect(shortcut, &QShortcut::activated, &router, [&router, id] { router.execute(id); });
    }
}

} // namespace cutter
